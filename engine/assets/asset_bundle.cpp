#include "engine/assets/asset_bundle.h"

#include <fmt/format.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <typeindex>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/system_library.h"
#include "engine/base/text/strings.h"

namespace Engine {
namespace {

/// What a bundle may hold, unpacked, and in how many entries: a downloaded archive that says it holds more is refused
/// before anything of it is unpacked. The promo and voice bundles hold a few dozen files of a few megabytes.
constexpr std::uint64_t kMostUnpackedBytes = 64 << 20;
constexpr zip_int64_t kMostEntries = 4096;

struct Registry {
    /// Bundles may be opened on any thread.
    std::mutex mutex;
    std::vector<std::weak_ptr<AssetBundle>> open;
    std::set<std::type_index> allowedComponents;
};

Registry& TheRegistry() {
    static Immortal<Registry> registry;
    return *registry;
}

/// The archive library, opened when a bundle is first opened: the start opens none (bundles are the downloaded ones and
/// the voices of a game that reads them from the data folder), and the library brings the system's cryptography
/// library, several megabytes that a start would otherwise read before anything else.
// clang-format off
#define ZIP_FUNCTIONS(X) \
    X(errorInit, zip_error_init) \
    X(errorFini, zip_error_fini) \
    X(errorText, zip_error_strerror) \
    X(sourceFromBuffer, zip_source_buffer_create) \
    X(sourceFromFile, zip_source_filep_create) \
    X(sourceFree, zip_source_free) \
    X(openFromSource, zip_open_from_source) \
    X(discard, zip_discard) \
    X(text, zip_strerror) \
    X(comment, zip_get_archive_comment) \
    X(entryCount, zip_get_num_entries) \
    X(statIndex, zip_stat_index) \
    X(openIndex, zip_fopen_index) \
    X(read, zip_fread) \
    X(close, zip_fclose)
// clang-format on
ENGINE_SYSTEM_FUNCTIONS(ZipLibrary, ZIP_FUNCTIONS);

const ZipLibrary& Library() { return SystemLibrary::Functions<ZipLibrary>("libzip.so.4", "archive", ZipLibrary::Fill); }

using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

/// Why an archive cannot be opened, in our words where the library's code is a common one.
std::string Reason(zip_error_t& error) {
    switch (error.zip_err) {
        case ZIP_ER_NOZIP: return "it is not an archive";
        case ZIP_ER_INCONS: return "its table of contents does not agree with its entries";
        case ZIP_ER_CRC: return "a checksum of its entries does not match";
        case ZIP_ER_COMPNOTSUPP: return "it is packed in a way that cannot be unpacked";
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD: return "it is encrypted";
        default: return Library().errorText(&error);
    }
}

/// Checks the CRC-32 of the bytes or the file first, unless `crc` is 0. A file is read from the same handle that the
/// archive keeps, so that what was checked is what its files are read from; no program that the app starts inherits it.
Zip OpenZip(const PackedBundle& packed, std::uint32_t crc = 0) {
    const ZipLibrary& library = Library();
    zip_error_t error;
    library.errorInit(&error);
    zip_source_t* source = nullptr;
    if (const Bytes* bytes = std::get_if<Bytes>(&packed)) {
        if (bytes->empty()) throw FormatError("the file is empty");
        if (const auto actual = crc == 0 ? 0 : crc32_z(0, bytes->data(), bytes->size()); actual != crc) {
            throw FormatError(fmt::format("its CRC is {}, not the {} that it should be", actual, crc));
        }
        source = library.sourceFromBuffer(bytes->data(), bytes->size(), 0, &error);
    } else {
        const std::filesystem::path& path = std::get<std::filesystem::path>(packed);
        std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
        if (!file) throw IoError(fmt::format("The bundle {} cannot be read", path.string()));
        std::uint32_t actual = 0;
        std::vector<Bytef> piece(std::size_t{1} << 16);
        bool empty = true;
        for (std::size_t count; (count = std::fread(piece.data(), 1, piece.size(), file.get())) > 0; empty = false) {
            if (crc != 0) actual = static_cast<std::uint32_t>(crc32_z(actual, piece.data(), count));
        }
        if (std::ferror(file.get()) || std::fseek(file.get(), 0, SEEK_SET) != 0) {
            throw IoError(fmt::format("The bundle {} cannot be read", path.string()));
        }
        if (empty) throw FormatError("the file is empty");
        if (actual != crc) throw FormatError(fmt::format("its CRC is {}, not the {} that it should be", actual, crc));
        source = library.sourceFromFile(file.get(), 0, 0, &error);
        if (source) file.release();  // the source closes it
    }
    Zip zip(source ? library.openFromSource(source, ZIP_RDONLY, &error) : nullptr, library.discard);
    const std::string reason = Reason(error);
    library.errorFini(&error);
    if (zip) return zip;
    if (source) library.sourceFree(source);
    throw FormatError(reason);
}

/// The files of the archive, with what they unpack to in all: an archive that says it holds too much is refused.
std::vector<zip_stat_t> ListEntries(zip_t& zip, std::uint64_t& unpacked) {
    const zip_int64_t count = Library().entryCount(&zip, 0);
    if (count > kMostEntries) {
        throw FormatError(fmt::format("it holds {} entries, more than the {} that a bundle may", count, kMostEntries));
    }
    std::vector<zip_stat_t> entries;
    unpacked = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t entry;
        if (Library().statIndex(&zip, index, 0, &entry) != 0) throw FormatError(Library().text(&zip));
        if (std::string_view(entry.name).ends_with('/')) continue;
        unpacked += std::min<std::uint64_t>(entry.size, kMostUnpackedBytes + 1);
        if (unpacked > kMostUnpackedBytes) {
            throw FormatError(
                fmt::format("it unpacks to more than the {} MB that a bundle may", kMostUnpackedBytes >> 20));
        }
        entries.push_back(entry);
    }
    return entries;
}

/// Names the bundle in what the archive's checks throw.
template <class Work>
auto Checking(std::string_view source, Work work) {
    try {
        return work();
    } catch (const FormatError& error) {
        throw FormatError(fmt::format("{} is not a bundle that can be opened: {}", source, error.what()));
    }
}

using ZipFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

ZipFile OpenEntry(zip_t& zip, const zip_stat_t& entry) {
    return {Library().openIndex(&zip, entry.index, 0), Library().close};
}

/// Unpacks the entry a piece at a time, and so checks it, without holding it.
void Check(zip_t& zip, const zip_stat_t& entry, std::vector<char>& piece) {
    const ZipFile file = OpenEntry(zip, entry);
    std::uint64_t unpacked = 0;
    zip_int64_t count = 0;
    // The checksum is compared on reading the end.
    while (file && (count = Library().read(file.get(), piece.data(), piece.size())) > 0) unpacked += count;
    if (!file || count < 0 || unpacked != entry.size) {
        throw FormatError(fmt::format("the entry {} is damaged", entry.name));
    }
}

Bytes Unpack(zip_t& zip, const zip_stat_t& entry) {
    const ZipFile file = OpenEntry(zip, entry);
    Bytes content(entry.size);
    char beyond = 0;
    // The checksum is compared only on reading past the end.
    if (!file || Library().read(file.get(), content.data(), content.size()) != std::ssize(content) ||
        Library().read(file.get(), &beyond, 1) != 0) {
        throw FormatError(fmt::format("the entry {} is damaged", entry.name));
    }
    return content;
}

}  // namespace

/// Every entry is unpacked, and so checked, on opening, a piece at a time: a damaged download must not reach the
/// cache. A file is unpacked again when it is read, on the thread that reads it.
class AssetBundle::Archive final : public AssetStore {
public:
    std::string comment;

    Archive(PackedBundle packed, std::uint32_t crc) : packed_(std::move(packed)), zip_(OpenZip(packed_, crc)) {
        if (const char* text = Library().comment(zip_.get(), nullptr, 0)) comment = text;
        std::uint64_t unpacked = 0;
        std::vector<char> piece(std::size_t{1} << 16);
        for (const zip_stat_t& entry : ListEntries(*zip_, unpacked)) {
            Check(*zip_, entry, piece);
            entries_[entry.name] = entry;
            AddFile(entry.name);
        }
    }

    const Bytes* PackedBytes() const { return std::get_if<Bytes>(&packed_); }

    bool ReadFrom(const std::filesystem::path& file) {
        Zip zip(nullptr, Library().discard);
        try {
            zip = OpenZip(file);
            std::uint64_t unpacked = 0;
            const std::vector<zip_stat_t> entries = ListEntries(*zip, unpacked);
            const bool same = entries.size() == entries_.size() && std::ranges::all_of(entries, [&](const auto& entry) {
                                  const auto known = entries_.find(entry.name);
                                  return known != entries_.end() && known->second.size == entry.size &&
                                         known->second.crc == entry.crc;
                              });
            if (!same) return false;
            const std::lock_guard lock(mutex_);
            for (const zip_stat_t& entry : entries) entries_[entry.name] = entry;
            zip_ = std::move(zip);
            packed_ = file;
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    bool AllowsComponent(const TypeInfo& type) const override {
        return type.fullName.starts_with("Engine.") || TheRegistry().allowedComponents.contains(*type.type);
    }

    /// Empty if there is none.
    std::string PathOf(std::string_view nameOrPath, const std::type_info& type) const {
        const std::string wanted(nameOrPath);
        if (Contains(wanted, type)) return wanted;
        for (const std::string& path : List("", type)) {
            if (Text::EqualsIgnoreCase(path.substr(path.rfind('/') + 1), wanted)) return path;
        }
        return {};
    }

private:
    std::optional<Bytes> ReadFile(const std::string& file) override {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(file);
        if (found == entries_.end()) return std::nullopt;
        return Unpack(*zip_, found->second);
    }

    std::optional<std::uint64_t> FileSize(const std::string& file) const override {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(file);
        return found == entries_.end() ? std::nullopt : std::optional<std::uint64_t>(found->second.size);
    }

    PackedBundle packed_;
    Zip zip_;
    /// The archive reads from one place at a time, and `ReadFrom` changes where.
    mutable std::mutex mutex_;
    std::map<std::string, zip_stat_t> entries_;
};

AssetBundle::AssetBundle() = default;
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(PackedBundle packed, std::string_view source, std::uint32_t crc) {
    auto bundle = std::make_shared<AssetBundle>();
    Checking(source, [&] { bundle->archive_ = std::make_unique<Archive>(std::move(packed), crc); });
    bundle->name = bundle->archive_->comment.empty() ? source.substr(source.rfind('/') + 1) : bundle->archive_->comment;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    std::erase_if(registry.open, [](const auto& known) { return known.expired(); });
    registry.open.push_back(bundle);
    return bundle;
}

std::uint64_t AssetBundle::UnpackedSize(const PackedBundle& packed, std::string_view source) {
    return Checking(source, [&] {
        const Zip zip = OpenZip(packed);
        std::uint64_t unpacked = 0;
        ListEntries(*zip, unpacked);
        return unpacked;
    });
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::uint32_t crc) {
    try {
        return Open(file, file.string(), crc);
    } catch (const Error& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

const Bytes* AssetBundle::PackedBytes() const { return archive_ ? archive_->PackedBytes() : nullptr; }

bool AssetBundle::ReadFrom(const std::filesystem::path& file) { return archive_ && archive_->ReadFrom(file); }

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::AllLoaded() {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (const auto& known : registry.open) {
        if (auto bundle = known.lock(); bundle && bundle->IsLoaded()) bundles.push_back(std::move(bundle));
    }
    std::ranges::stable_sort(bundles, {}, &AssetBundle::name);
    return bundles;
}

void AssetBundle::AllowComponent(const std::type_info& type) { TheRegistry().allowedComponents.insert(type); }

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view nameOrPath, const std::type_info& type) {
    return archive_ ? archive_->Find(archive_->PathOf(nameOrPath, type), type) : nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(const std::type_info& type) {
    std::vector<std::shared_ptr<Asset>> assets;
    if (!archive_) return assets;
    for (const std::string& path : archive_->List("", type)) {
        if (auto asset = archive_->Find(path, type)) assets.push_back(std::move(asset));
    }
    return assets;
}

LoadHandle AssetBundle::LoadAssetAsync(std::string_view nameOrPath, const std::type_info& type) {
    const auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    return CatalogueLoad::Start(nameOrPath, [self, path = std::string(nameOrPath), &type] {
        const std::shared_ptr<Asset> asset = self->LoadAsset(path, type);
        return asset ? std::optional(CatalogueLoad::Assets{asset}) : std::nullopt;
    });
}

LoadHandle AssetBundle::LoadAllAssetsAsync(const std::type_info& type) {
    const auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    return CatalogueLoad::Start(
        name, [self, &type] { return self->IsLoaded() ? std::optional(self->LoadAllAssets(type)) : std::nullopt; });
}

bool AssetBundle::Contains(std::string_view nameOrPath) const {
    return archive_ && !archive_->PathOf(nameOrPath, typeid(Asset)).empty();
}

std::vector<std::string> AssetBundle::AssetNames() const {
    return archive_ ? archive_->List("") : std::vector<std::string>();
}

void AssetBundle::Unload(bool unloadObjects) {
    if (!archive_) return;
    if (unloadObjects) {
        for (const std::shared_ptr<Asset>& asset : archive_->Loaded()) {
            // Objects go with the template that holds them.
            if (auto* loaded = dynamic_cast<Template*>(asset.get())) Template().root = std::exchange(loaded->root, {});
        }
    }
    archive_.reset();
    hold_ = nullptr;
}

}  // namespace Engine
