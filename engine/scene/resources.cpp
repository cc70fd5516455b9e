#include "engine/scene/resources.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <unordered_set>

#include "engine/base/immortal.h"
#include "engine/base/text/strings.h"
#include "engine/base/thread_pool.h"
#include "engine/scene/asset_parts.h"
#include "engine/scene/loader.h"
#include "engine/scene/module.h"
#include "engine/scene/scenes.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

std::atomic<std::uint64_t> costRead{0};

/// In scene changes. Every game is entered and left through one more scene, so a game played again finds its assets
/// still loaded. Once a scene has loaded without asking for them, they go before it draws its first frame.
constexpr int kOldestKeptAge = 2;
/// In bytes of the file: a JSON file of this size or more is freed, once parsed and built from, on a worker.
constexpr std::uint64_t kFreedElsewhere = 64 * 1024;

using Loaders = std::map<std::string, AssetLoader, std::less<>>;

Loaders& AllLoaders() {
    static Immortal<Loaders> loaders;
    return *loaders;
}

/// A settings file may hold any subclass, so a loader also serves the types below its own.
bool MayGive(const AssetLoader& loader, const std::type_info& type) {
    return DerivesFrom(*loader.type, type) || DerivesFrom(type, *loader.type);
}

bool IsA(const Asset& asset, const std::type_info& type) { return DerivesFrom(typeid(asset), type); }

std::string_view WithoutExtension(std::string_view file) { return file.substr(0, file.rfind('.')); }

const AssetLoader* LoaderFor(std::string_view file, const std::type_info& type) {
    const auto found = AllLoaders().find(file.substr(WithoutExtension(file).size()));
    return found != AllLoaders().end() && MayGive(found->second, type) ? &found->second : nullptr;
}

std::string KeyOf(std::string_view path) { return Text::ToLower(path); }

/// Gives `use` the key of a path: lowered in place where it is in plain letters and short, as nearly all are, without
/// making a string of it.
template <class Use>
auto WithKeyOf(std::string_view path, const Use& use) {
    constexpr std::size_t kShort = 160;
    if (path.size() <= kShort &&
        std::ranges::all_of(path, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        char lowered[kShort];
        std::ranges::transform(path, lowered,
                               [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        return use(std::string_view(lowered, path.size()));
    }
    return use(std::string_view(KeyOf(path)));
}

/// What decodes a binary file on a worker, if its loader can: given `read`, which reads the file, where the loader
/// reads it again later.
std::function<AssetLoader::Made(Bytes bytes)> DecoderOf(
    const std::function<AssetLoader::Made(Bytes bytes, AssetLoader::ReadAgain again)>& readingAgain,
    const std::function<AssetLoader::Made(Bytes bytes)>& elsewhere, AssetLoader::ReadAgain read) {
    if (!readingAgain) return elsewhere;
    return [readingAgain, read = std::move(read)](Bytes bytes) { return readingAgain(std::move(bytes), read); };
}

/// For a binary file whose loader makes its asset from parts of it: what reads none of the file ahead of the decoder,
/// the decoder, which reads the parts, and what tells the file's size.
struct ReadByParts {
    std::function<std::optional<Bytes>()> read;
    std::function<AssetLoader::Made(Bytes bytes)> decode;
    std::function<std::optional<std::uint64_t>()> size;
};

/// None where the loader or the store cannot make the asset from parts.
std::optional<ReadByParts> ByParts(const AssetLoader& loader, std::shared_ptr<const AssetStore::PartReader> parts,
                                   const std::string& file, AssetLoader::ReadAgain again) {
    if (!loader.decodeFromParts || !parts || !again) return std::nullopt;
    return ReadByParts{
        [] { return std::optional<Bytes>(Bytes()); },
        [fromParts = loader.decodeFromParts, parts, file, again = std::move(again)](Bytes) -> AssetLoader::Made {
            const std::optional<std::uint64_t> size = parts->size(file);
            if (!size) throw IoError("the file cannot be read");
            return fromParts(
                *size, [&](std::uint64_t at, std::size_t count) { return parts->read(file, at, count); }, again);
        },
        [parts, file] { return parts->size(file); }};
}

/// The parts of a file that are made ahead. They need no store, and so name no file to read.
using PartsOfAFile = std::unordered_set<const Json*>;

/// The baked assets in the data folder, and those provided from memory.
class ShippedStore final : public AssetStore {
public:
    ShippedStore() {
        const std::string index = Files::ReadText(Folder() / "index.txt").value_or("");
        for (const auto line : std::views::split(index, '\n')) {
            if (!line.empty()) AddFile(std::string_view(line.begin(), line.end()));
        }
        Scenes::Changing().Add(Owner::RunLong(), [this] { Age(); });
        Scenes::Loaded().Add(Owner::RunLong(), [this](const Scene&, LoadMode) { ReleaseOld(); });
    }

    void Provide(std::string_view file, std::string_view content) {
        provided_[KeyOf(file)] = ToBytes(content);
        AddFile(file);
    }

    static ShippedStore& Get() {
        static Immortal<ShippedStore> store;
        return *store;
    }

    std::vector<std::string> missing;

private:
    static std::filesystem::path Folder() { return Files::DataFolder() / "assets"; }

    std::optional<Bytes> ReadFile(const std::string& file) override {
        const auto provided = provided_.find(KeyOf(file));
        return provided != provided_.end() ? provided->second : Files::ReadBytes(Folder() / file);
    }

    std::optional<std::uint64_t> FileSize(const std::string& file) const override {
        if (const auto provided = provided_.find(KeyOf(file)); provided != provided_.end())
            return provided->second.size();
        std::error_code failed;
        const std::uintmax_t size = std::filesystem::file_size(Folder() / file, failed);
        return failed ? std::nullopt : std::optional<std::uint64_t>(size);
    }

    FileReader ReaderElsewhere() override {
        // With the files provided so far: providing one makes the store ask again.
        return [folder = Folder(), provided = provided_](const std::string& file) -> std::optional<Bytes> {
            if (const auto found = provided.find(KeyOf(file)); found != provided.end()) return found->second;
            return Files::ReadBytes(folder / file);
        };
    }

    std::optional<PartReader> PartsElsewhere() override {
        // With the files provided so far, as `ReaderElsewhere`.
        const auto provided = std::make_shared<const std::map<std::string, Bytes>>(provided_);
        return PartReader{[folder = Folder(), provided](const std::string& file) -> std::optional<std::uint64_t> {
                              if (const auto found = provided->find(KeyOf(file)); found != provided->end())
                                  return found->second.size();
                              std::error_code failed;
                              const std::uintmax_t size = std::filesystem::file_size(folder / file, failed);
                              return failed ? std::nullopt : std::optional<std::uint64_t>(size);
                          },
                          [folder = Folder(), provided](const std::string& file, std::uint64_t at,
                                                        std::size_t size) -> std::optional<Bytes> {
                              if (const auto found = provided->find(KeyOf(file)); found != provided->end()) {
                                  const Bytes& bytes = found->second;
                                  const std::size_t from = std::min<std::uint64_t>(at, bytes.size());
                                  const std::size_t count = std::min(size, bytes.size() - from);
                                  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
                              }
                              return Files::ReadPart(folder / file, at, size);
                          }};
    }

    std::map<std::string, Bytes> provided_;  // by lower-case path
};

Ref<SceneObject> RootOf(const std::shared_ptr<Template>& asset) { return asset ? asset->root : nullptr; }

std::shared_ptr<TextAsset> ReadText(Bytes bytes) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = AsText(bytes);
    return asset;
}

std::shared_ptr<Template> ReadTemplate(const Json& json, AssetReadContext& context) {
    if (!json.IsObject()) context.Fail("a template is one object");
    auto asset = std::make_shared<Template>();
    asset->root = BuildObjects({&json, 1}, World::kTemplates, context.source, context.Store()).front();
    if (asset->root->name.empty()) asset->root->name = std::filesystem::path(context.source).stem();
    asset->Adopt();
    return asset;
}

void ForgetNamed(SceneObject& object) {
    World::SetNamed(object, nullptr);
    for (const Transform* child : object.transform->ChildList()) ForgetNamed(*child->sceneObject);
}

/// The templates by their roots, for copies of their objects to keep them.
std::unordered_map<const SceneObject*, Template*>& TemplatesByRoot() {
    static Immortal<std::unordered_map<const SceneObject*, Template*>> templates;
    return *templates;
}

std::shared_ptr<SceneAsset> ReadScene(const Json& json, AssetReadContext& context) {
    if (!json["objects"].IsArray()) context.Fail("a scene is a list of \"objects\"");
    auto asset = std::make_shared<SceneAsset>();
    asset->file = context.source;
    asset->objects = json["objects"];
    return asset;
}

std::shared_ptr<SettingsAsset> ReadSettings(const Json& json, AssetReadContext& context) {
    if (!json["type"].IsString()) context.Fail("settings must name their \"type\"");
    const TypeInfo& type = Detail::ChooseType(TypeOf<SettingsAsset>(), json, context);
    const auto settings = type.Create<SettingsAsset>();
    type.Read(dynamic_cast<void*>(settings.get()), json, context, {"type"});
    settings->OnEnabled();
    return settings;
}

}  // namespace

void InstallScene() {
    Types::Register<Transform>();
    for (const char* extension : {".txt", ".json", ".bytes"}) RegisterAssetLoader<TextAsset>(extension, ReadText);
    RegisterJsonAssetLoader<Template>(".template", ReadTemplate);
    RegisterJsonAssetLoader<SceneAsset>(".scene", ReadScene);
    RegisterJsonAssetLoader<SettingsAsset>(".asset", ReadSettings);
}

Template::~Template() {
    // Sought by the template rather than by its root, which may have been destroyed already.
    std::erase_if(TemplatesByRoot(), [this](const auto& item) { return item.second == this; });
    if (!root) return;
    // Nothing can copy its objects any more, so the templates that they name go with them rather than with their husks.
    ForgetNamed(*root);
    World::Get().DestroyNow(*root);
}

void Template::Adopt() {
    if (root) TemplatesByRoot()[root.Get()] = this;
}

std::shared_ptr<Template> Template::Of(const SceneObject& object) {
    const Ref<Transform> top = object.transform->Root();
    const SceneObject& root = *top->sceneObject;
    if (World::SceneOf(root) != World::kTemplates) return nullptr;
    const auto found = TemplatesByRoot().find(&root);
    if (found == TemplatesByRoot().end()) return nullptr;
    return std::static_pointer_cast<Template>(found->second->weak_from_this().lock());
}

AssetReadContext::AssetReadContext(std::string file, AssetStore& store) : store_(store) {
    source = std::move(file);
    strict = true;
}

std::shared_ptr<Asset> AssetReadContext::TakeMadeAhead(const Json& part) {
    if (!madeAhead_) return nullptr;
    const auto found = madeAhead_->find(&part);
    if (found == madeAhead_->end()) return nullptr;
    std::shared_ptr<Asset> made = std::move(found->second);
    madeAhead_->erase(found);
    return made;
}

Handle AssetReadContext::ResolveObject(const std::string& path, const std::type_info& type) {
    if (path.empty()) return {};
    if (!path.starts_with('@')) return ReadContext::ResolveObject(path, type);
    const std::size_t colon = path.find(':');
    const auto asset = std::static_pointer_cast<Template>(ResolveAsset(path.substr(1, colon - 1), typeid(Template)));
    if (!asset) return {};
    Named(asset);
    const Ref<Transform> found = asset->root->transform->Find(colon == path.npos ? "" : path.substr(colon + 1));
    if (!found) Fail(fmt::format("there is no object \"{}\"", path));
    return PartOf(*found->sceneObject, type, *this);
}

std::shared_ptr<Asset> AssetReadContext::ResolveAsset(const Json& pathOrInline, const std::type_info& type) {
    if (pathOrInline.IsString()) {
        const std::string& path = pathOrInline.AsString();
        if (path.empty()) return nullptr;
        std::shared_ptr<Asset> asset = store_.Find(path, type);
        if (!asset) asset = Resources::Store().Find(path, type);
        if (!asset) Fail(fmt::format("there is no {} \"{}\"", UnqualifiedName(type), path));
        return asset;
    }
    for (const auto& [extension, loader] : AllLoaders()) {
        if (!loader.fromJson || !MayGive(loader, type)) continue;
        if (std::shared_ptr<Asset> asset = loader.fromJson(pathOrInline, *this); asset && IsA(*asset, type))
            return asset;
    }
    Fail(fmt::format("expected the path of a {}", UnqualifiedName(type)));
}

void AssetReadContext::Named(std::shared_ptr<const Asset> asset) {
    if (std::ranges::find(named_, asset) == named_.end()) named_.push_back(std::move(asset));
}

void AssetLoader::Register(std::string_view extension, AssetLoader loader) {
    AllLoaders().insert_or_assign(std::string(extension), std::move(loader));
}

/// A file's JSON, read and parsed, or a binary file, read and perhaps decoded, by whichever comes first: a worker, or
/// the `Find` that needs it. A fault is kept for that `Find`, so that it is logged and counted as if it had read the
/// file itself.
class AssetStore::Ahead {
public:
    using Reader = std::function<std::optional<Bytes>()>;
    /// For a binary file: gives what makes the asset, or none to keep the bytes for the `Find`.
    using Decoder = std::function<AssetLoader::Made(Bytes bytes)>;
    using Parts = PartsOfAFile;
    /// Sees what was parsed before anybody can take it, on whichever thread parsed it, and so may start reading ahead
    /// what it names outside its parts. It must not touch the store.
    using Look = std::function<void(const Json&, const Parts& parts)>;

    /// What was read: none of the three if the file could not be.
    struct Read {
        std::optional<Json> json;
        /// What was made from parts of `json`, if its loader makes any ahead.
        std::shared_ptr<PartsMadeAhead> parts;
        std::optional<Bytes> bytes;
        AssetLoader::Made made;
        /// Of the file as read.
        std::optional<std::uint64_t> size;
        /// Whether a worker read it, so that what it holds came from that worker's heap.
        bool elsewhere = false;
    };

    /// Tells the size of a file that is not read whole.
    using Size = std::function<std::optional<std::uint64_t>()>;

    Ahead(Reader read, bool binary, Decoder decode = nullptr, Look look = nullptr,
          AssetLoader::ListParts list = nullptr, Size size = nullptr)
        : read_(std::move(read)),
          decode_(std::move(decode)),
          look_(std::move(look)),
          list_(std::move(list)),
          size_(std::move(size)),
          binary_(binary) {}

    /// Does nothing if it has already begun.
    void Run() {
        Look look;
        {
            const std::scoped_lock lock(mutex_);
            if (std::exchange(begun_, true)) return;
            look = std::exchange(look_, nullptr);
        }
        Read read;
        read.elsewhere = !IsMainThread();
        std::exception_ptr fault;
        try {
            std::optional<Bytes> bytes = std::exchange(read_, nullptr)();
            if (bytes) read.size = size_ ? std::exchange(size_, nullptr)() : bytes->size();
            if (bytes && !binary_) {
                read.json = Json::ParseInPieces(AsText(*bytes));
            } else if (bytes && decode_) {
                read.made = std::exchange(decode_, nullptr)(std::move(*bytes));
            } else {
                read.bytes = std::move(bytes);
            }
            if (read.json && list_) toMake_ = list_(*read.json);
            // What it names is started first, for other workers to read while its parts are made.
            if (read.json && look) {
                Parts parts;
                for (const AssetLoader::PartToMake& part : toMake_) parts.insert(part.part);
                look(*read.json, parts);
            }
        } catch (...) {
            if (!read.json) fault = std::current_exception();
        }
        {
            const std::scoped_lock lock(mutex_);
            read_ = nullptr;
            decode_ = nullptr;
            list_ = nullptr;
            size_ = nullptr;
            result_ = std::move(read);
            fault_ = fault;
            if (toMake_.empty()) {
                done_ = true;
            } else {
                made_.resize(toMake_.size());
                making_ = true;
            }
            ended_.notify_all();
        }
        MakeParts();
    }

    /// Throws what parsing or decoding threw. While the parts are being made, it makes some of them too.
    Read Take() {
        Run();
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return done_ || making_; });
        if (!done_) {
            lock.unlock();
            MakeParts();
            lock.lock();
            ended_.wait(lock, [this] { return done_; });
        }
        if (fault_) std::rethrow_exception(fault_);
        return std::move(result_);
    }

private:
    /// Makes parts until none is left to begin; whoever ends the last hands them all over. `toMake_` does not change
    /// while any is being made.
    void MakeParts() {
        for (;;) {
            const std::size_t index = next_++;
            if (index >= toMake_.size()) return;
            try {
                made_[index] = toMake_[index].make();
            } catch (...) {
                // Left for the asset's read, which tells the fault with its place.
            }
            const std::scoped_lock lock(mutex_);
            if (++finished_ < toMake_.size()) continue;
            result_.parts = std::make_shared<PartsMadeAhead>();
            for (std::size_t each = 0; each < toMake_.size(); ++each) {
                if (made_[each]) result_.parts->emplace(toMake_[each].part, std::move(made_[each]));
            }
            done_ = true;
            ended_.notify_all();
            return;
        }
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    Reader read_;
    Decoder decode_;
    Look look_;
    AssetLoader::ListParts list_;
    Size size_;
    Read result_;
    std::exception_ptr fault_;
    /// Set before `making_`, and read only after it.
    std::vector<AssetLoader::PartToMake> toMake_;
    std::vector<std::shared_ptr<Asset>> made_;
    std::atomic<std::size_t> next_{0};
    std::size_t finished_ = 0;
    bool binary_;
    bool begun_ = false;
    bool making_ = false;
    bool done_ = false;
};

/// What is read ahead, by file, until a `Find` takes it or the next scene change lets it go.
class AssetStore::Aheads {
public:
    /// The new one, or none if the file has one.
    std::shared_ptr<Ahead> Add(const std::string& file, Ahead::Reader read, bool binary = false,
                               Ahead::Decoder decode = nullptr, Ahead::Look look = nullptr,
                               AssetLoader::ListParts list = nullptr, Ahead::Size size = nullptr) {
        const std::scoped_lock lock(mutex_);
        if (taken_.contains(file)) return nullptr;
        auto [at, isNew] = byFile_.try_emplace(file);
        if (!isNew) return nullptr;
        return at->second.ahead = std::make_shared<Ahead>(std::move(read), binary, std::move(decode), std::move(look),
                                                          std::move(list), std::move(size));
    }
    /// A binary file, decoded where it is read: from its parts where it can be.
    std::shared_ptr<Ahead> AddBinary(const std::string& file, Ahead::Reader read, Ahead::Decoder decode,
                                     std::optional<ReadByParts> byParts) {
        if (byParts)
            return Add(file, std::move(byParts->read), true, std::move(byParts->decode), nullptr, nullptr,
                       std::move(byParts->size));
        return Add(file, std::move(read), true, std::move(decode));
    }
    /// A JSON file, read ahead or not, is then loaded for good, or has failed: a walk under way that comes upon its
    /// name later does not read it again.
    std::shared_ptr<Ahead> Take(const std::string& file, bool json) {
        const std::scoped_lock lock(mutex_);
        if (json) taken_.insert(file);
        const auto found = byFile_.find(file);
        if (found == byFile_.end()) return nullptr;
        std::shared_ptr<Ahead> ahead = std::move(found->second.ahead);
        byFile_.erase(found);
        return ahead;
    }
    bool Has(const std::string& file) {
        const std::scoped_lock lock(mutex_);
        return byFile_.contains(file);
    }
    void Drop(const std::string& file) {
        const std::scoped_lock lock(mutex_);
        byFile_.erase(file);
        taken_.erase(file);
    }
    void Clear() {
        const std::scoped_lock lock(mutex_);
        byFile_.clear();
        taken_.clear();
    }
    /// Forgets the JSON files taken that are no longer loaded, once the store has let go of them and nothing else
    /// holds them, so that a scene played again has them read ahead as the first did.
    void KeepTaken(const std::function<bool(const std::string& file)>& loaded) {
        const std::scoped_lock lock(mutex_);
        std::erase_if(taken_, [&](const std::string& file) { return !loaded(file); });
    }
    /// After a scene load: lets go of what was read ahead before the load before, and so was asked for by neither
    /// that scene, nor its start, nor this one.
    void Age() {
        const std::scoped_lock lock(mutex_);
        for (auto at = byFile_.begin(); at != byFile_.end();)
            at = ++at->second.age > 1 ? byFile_.erase(at) : std::next(at);
    }

private:
    struct Aged {
        std::shared_ptr<Ahead> ahead;
        int age = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Aged, std::less<>> byFile_;
    std::set<std::string, std::less<>> taken_;
};

namespace {

using ReadByName = std::function<std::optional<Bytes>(const std::string& file)>;

/// Files that can be read on a worker, by lower-case path: a copy that the workers may look in while the main thread
/// goes on with the store. It keeps the files' keys and names in one block and reads each file by its name when it
/// is read ahead, so that a table of a few thousand files costs little more than their names.
class FileTable {
public:
    struct Stored {
        std::uint32_t at;  // in `names_`: the key, then the file's name
        std::uint32_t keySize;
        std::uint32_t nameSize;
        std::uint32_t kind;
    };
    /// What the files of one loader share.
    struct Kind {
        std::function<AssetLoader::Made(Bytes bytes)> decode;
        std::function<AssetLoader::Made(Bytes bytes, AssetLoader::ReadAgain again)> decodeReadingAgain;
        AssetLoader::ListParts make;
        /// Its loader's `decodeFromParts`, for `ByParts`.
        AssetLoader fromParts;
    };

    explicit FileTable(std::shared_ptr<const ReadByName> read,
                       std::shared_ptr<const AssetStore::PartReader> parts = nullptr)
        : read_(std::move(read)), parts_(std::move(parts)) {}

    /// In key order, as the store's files are.
    void Add(std::string_view key, std::string_view file, const AssetLoader& loader) {
        const std::size_t kind = std::ranges::find(loaders_, &loader) - loaders_.begin();
        if (kind == loaders_.size()) {
            loaders_.push_back(&loader);
            AssetLoader fromParts{loader.type, nullptr, nullptr};
            fromParts.decodeFromParts = loader.decodeFromParts;
            kinds_.push_back(
                {loader.decodeElsewhere, loader.decodeReadingAgain, loader.makeAhead, std::move(fromParts)});
        }
        files_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(key.size()),
                          static_cast<std::uint32_t>(file.size()), static_cast<std::uint32_t>(kind)});
        names_.append(key).append(file);
    }
    /// Once all are added.
    void Seal() {
        names_.shrink_to_fit();
        files_.shrink_to_fit();
        loaders_.clear();
    }

    /// In the store's order.
    std::span<const Stored> Of(std::string_view key) const {
        return std::ranges::equal_range(files_, key, std::less<>(), [this](const Stored& file) { return Key(file); });
    }
    std::string_view Name(const Stored& file) const {
        return std::string_view(names_).substr(file.at + file.keySize, file.nameSize);
    }
    const Kind& KindOf(const Stored& file) const { return kinds_[file.kind]; }
    std::function<std::optional<Bytes>()> Reader(const Stored& file) const {
        return [read = read_, name = std::string(Name(file))] { return (*read)(name); };
    }
    /// What decodes the binary file on a worker, if anything can.
    std::function<AssetLoader::Made(Bytes bytes)> Decoder(const Stored& file) const {
        const Kind& kind = KindOf(file);
        return DecoderOf(kind.decodeReadingAgain, kind.decode, Reader(file));
    }
    /// How the binary file is read from its parts, if it is.
    std::optional<ReadByParts> ByParts(const Stored& file) const {
        return Engine::ByParts(KindOf(file).fromParts, parts_, std::string(Name(file)), Reader(file));
    }

private:
    std::string_view Key(const Stored& file) const { return std::string_view(names_).substr(file.at, file.keySize); }

    std::shared_ptr<const ReadByName> read_;
    std::shared_ptr<const AssetStore::PartReader> parts_;
    std::string names_;
    std::vector<Stored> files_;
    std::vector<Kind> kinds_;
    std::vector<const AssetLoader*> loaders_;  // those of `kinds_`, while files are added
};

/// How far, and how much, a walk from one file reads ahead: what lies further is seldom asked for at once.
constexpr int kMostNamedLevels = 3;
constexpr int kMostNamedFiles = 64;
/// How many binary files one JSON file read ahead may have read with it.
constexpr std::size_t kMostNamedBinaries = 32;

struct NamedWalk {
    std::shared_ptr<const FileTable> files;
    /// The JSON files that were loaded, or had failed, when the walk began: they are not read again.
    std::set<std::string, std::less<>> loadedJsons;
    /// The binary files that were loaded when the walk began, by lower-case path: they are not read again either.
    std::set<std::string, std::less<>> loadedBinaries;
    std::atomic<int> started{0};
};

/// The file that a string names if it is a path: an object of a template, "@path:object", is found in the template's.
std::string_view NamedFile(std::string_view text) {
    if (!text.starts_with('@')) return text;
    text.remove_prefix(1);
    return text.substr(0, text.find(':'));
}

/// Passes over the parts: a controller's clips, for one, are most of its file.
void VisitStrings(const Json& json, const PartsOfAFile& parts, const std::function<void(const std::string&)>& visit) {
    if (!parts.empty() && parts.contains(&json)) return;
    if (json.IsString()) {
        visit(json.AsString());
    } else if (json.IsArray()) {
        for (const Json& item : json.Items()) VisitStrings(item, parts, visit);
    } else if (json.IsObject()) {
        for (const auto& [name, member] : json.Members()) VisitStrings(member, parts, visit);
    }
}

}  // namespace

/// Every JSON file that can be read on a worker.
struct AssetStore::JsonFiles : FileTable {
    using FileTable::FileTable;
};

/// Every binary file that can be read on a worker.
struct AssetStore::BinaryFiles : FileTable {
    using FileTable::FileTable;

    /// Starts reading, each on a worker, the binary files whose paths the JSON holds, as far as the table has none
    /// for them yet and they are not among `loaded`. Whether they are loaded is not known here otherwise: one that is
    /// stays in the table until it ages.
    void ReadNamed(Aheads& aheads, const Json& json, const Ahead::Parts& parts,
                   const std::set<std::string, std::less<>>* loaded = nullptr) const {
        std::vector<std::shared_ptr<Ahead>> started;
        VisitStrings(json, parts, [&](const std::string& text) {
            if (text.empty() || text.size() > 200 || started.size() >= kMostNamedBinaries) return;
            std::string key = KeyOf(text);
            // A part, such as a sprite, is found in its whole.
            if (Of(key).empty() && key.find('#') != key.npos) key.resize(key.rfind('#'));
            if (loaded && loaded->contains(key)) return;
            for (const Stored& named : Of(key)) {
                if (started.size() >= kMostNamedBinaries) return;
                if (std::shared_ptr<Ahead> ahead =
                        aheads.AddBinary(std::string(Name(named)), Reader(named), Decoder(named), ByParts(named)))
                    started.push_back(std::move(ahead));
            }
        });
        for (std::shared_ptr<Ahead>& ahead : started) ThreadPool::Queue([ahead = std::move(ahead)] { ahead->Run(); });
    }
};

AssetStore::AssetStore() : aheads_(std::make_shared<Aheads>()) {}

AssetStore::~AssetStore() = default;

AssetStore::Entries::iterator AssetStore::FirstOf(std::string_view path) {
    if (!byKeyMade_) {
        byKey_.clear();
        for (auto at = entries_.begin(); at != entries_.end(); ++at) byKey_.try_emplace(at->first, at);
        byKeyMade_ = true;
    }
    return WithKeyOf(path, [&](std::string_view key) {
        const auto found = byKey_.find(key);
        return found == byKey_.end() ? entries_.end() : found->second;
    });
}

std::shared_ptr<Asset> AssetStore::Find(std::string_view path, const std::type_info& type) {
    // Copied, for a load may add a file.
    std::array<Entry*, 4> few{};
    std::vector<Entry*> many;
    std::size_t count = 0;
    const auto first = FirstOf(path);
    for (auto at = first; at != entries_.end() && at->first == first->first; ++at, ++count) {
        if (count < few.size()) {
            few[count] = &at->second;
            continue;
        }
        if (many.empty()) many.assign(few.begin(), few.end());
        many.push_back(&at->second);
    }
    for (Entry* const each :
         many.empty() ? std::span<Entry* const>(few.data(), count) : std::span<Entry* const>(many)) {
        Entry& entry = *each;
        const AssetLoader* loader = LoaderFor(entry.file, type);
        if (std::shared_ptr<Asset> asset = loader ? Load(entry, *loader) : nullptr; asset && IsA(*asset, type))
            return asset;
    }
    const std::size_t mark = path.rfind('#');
    if (mark == path.npos) return nullptr;
    const auto whole = std::dynamic_pointer_cast<IAssetWithParts>(Find(path.substr(0, mark), typeid(Asset)));
    std::shared_ptr<Asset> part = whole ? whole->FindPart(path.substr(mark + 1)) : nullptr;
    return part && IsA(*part, type) ? part : nullptr;
}

std::shared_ptr<Asset> AssetStore::Load(Entry& entry, const AssetLoader& loader) {
    entry.age = 0;
    entry.held = entry.known.lock();
    if (entry.held || entry.failed) return entry.held;
    if (entry.loading) throw FormatError(fmt::format("{} refers back to itself", entry.file));

    entry.loading = true;
    bool costed = false;
    const auto cost = [&](std::optional<std::uint64_t> size) {
        // The size of a file that a worker has read is known without asking the file system for it.
        if (!entry.cost && size) entry.cost = CostOfSize(*size, loader);
        costRead += CostOf(entry, loader);
        costed = true;
    };
    entry.failed = !Guard(entry.file, [&] {
        AssetReadContext context(entry.file, *this);
        if (const std::shared_ptr<Ahead> ahead = aheads_->Take(entry.file, loader.fromJson != nullptr)) {
            Ahead::Read read = ahead->Take();
            cost(read.size);
            if (read.json && loader.fromJson) {
                context.madeAhead_ = read.parts.get();
                entry.held = loader.fromJson(*read.json, context);
                context.madeAhead_ = nullptr;
                // A large parsed file takes milliseconds to free, and is freed on a worker, off the frame. So is
                // one that a worker parsed: each of its blocks freed here would wait for that worker's heap, which
                // the worker holds while it parses the next file, and a loaded machine may stop it there for a while.
                if (read.elsewhere || (read.size && *read.size >= kFreedElsewhere)) {
                    ThreadPool::Queue(
                        [parsed = std::make_shared<Ahead::Read>(std::move(read))]() mutable { parsed.reset(); });
                }
            } else if (read.made) {
                entry.held = read.made();
            } else if (read.bytes && loader.fromBytes) {
                entry.held = FromBytes(entry, loader, std::move(*read.bytes));
            } else {
                throw IoError("the file cannot be read");
            }
        } else {
            cost(std::nullopt);
            std::optional<ReadByParts> byParts;
            if (const std::shared_ptr<const FileReader> reader = loader.fromJson ? nullptr : Reader())
                byParts = ByParts(loader, Parts(), entry.file, [reader, file = entry.file] { return (*reader)(file); });
            if (byParts) {
                entry.held = byParts->decode({})();
            } else {
                std::optional<Bytes> bytes = ReadFile(entry.file);
                if (!bytes) throw IoError("the file cannot be read");
                entry.held = loader.fromJson ? loader.fromJson(Json::ParseInPieces(AsText(*bytes)), context)
                                             : FromBytes(entry, loader, std::move(*bytes));
            }
        }
        if (!entry.held) throw FormatError("the file holds nothing");
        // Such as the templates that a settings asset's fields point into.
        for (std::shared_ptr<const Asset>& named : context.TakeNamed()) entry.held->reached.push_back(std::move(named));
        entry.held->MarkLoaded();
        if (entry.held->name.empty()) entry.held->name = std::filesystem::path(entry.file).stem();
    });
    // A file whose reading ahead failed costs as much as if it had been read here.
    if (!costed) costRead += CostOf(entry, loader);
    entry.loading = false;
    entry.known = entry.held;
    return entry.held;
}

std::shared_ptr<Asset> AssetStore::FromBytes(const Entry& entry, const AssetLoader& loader, Bytes bytes) {
    const std::shared_ptr<const FileReader> reader = loader.decodeReadingAgain ? Reader() : nullptr;
    if (!reader) return loader.fromBytes(std::move(bytes));
    return loader.decodeReadingAgain(std::move(bytes), [reader, file = entry.file] { return (*reader)(file); })();
}

std::uint64_t AssetStore::CostOf(const Entry& entry, const AssetLoader& loader) const {
    if (!entry.cost) {
        const std::optional<std::uint64_t> size = FileSize(entry.file);
        entry.cost = !size ? kUnknownCost : CostOfSize(*size, loader);
    }
    return *entry.cost;
}

std::uint64_t AssetStore::CostOfSize(std::uint64_t size, const AssetLoader& loader) {
    return loader.fromJson ? size * kJsonWeight : size;
}

std::uint64_t AssetStore::CostRead() { return costRead; }

std::uint64_t AssetStore::CostOfFinding(std::string_view path, const std::type_info& type) {
    const auto [first, last] = entries_.equal_range(KeyOf(path));
    for (auto& [key, entry] : std::ranges::subrange(first, last)) {
        const AssetLoader* loader = LoaderFor(entry.file, type);
        if (!loader || entry.failed) continue;
        // As `Find` goes: the first file that holds such an asset gives it.
        if (const std::shared_ptr<Asset> loaded = entry.known.lock()) {
            if (IsA(*loaded, type)) return 0;
            continue;
        }
        return CostOf(entry, *loader);
    }
    const std::size_t mark = path.rfind('#');
    return mark == path.npos ? 0 : CostOfFinding(path.substr(0, mark), typeid(Asset));
}

void AssetStore::ReadAhead(std::string_view path, const std::type_info& type) {
    const std::shared_ptr<const FileReader> reader = Reader();
    if (!reader) return;
    const auto [first, last] = entries_.equal_range(KeyOf(path));
    for (auto& [key, entry] : std::ranges::subrange(first, last)) {
        const AssetLoader* loader = LoaderFor(entry.file, type);
        if (!loader || entry.failed || entry.loading || !entry.known.expired()) continue;
        Ahead::Reader read = [reader, file = entry.file] { return (*reader)(file); };
        if (!loader->fromJson) {
            // A binary file, such as a sound, is read, and decoded where its loader can, on a worker too.
            if (std::shared_ptr<Ahead> ahead = aheads_->AddBinary(
                    entry.file, read, DecoderOf(loader->decodeReadingAgain, loader->decodeElsewhere, read),
                    ByParts(*loader, Parts(), entry.file, read)))
                ThreadPool::Queue([ahead] { ahead->Run(); });
            continue;
        }
        // The table holds the file, so its look holds the table weakly.
        const auto look = [weakAheads = std::weak_ptr(aheads_), binaries = Binaries()](const Json& json,
                                                                                       const Ahead::Parts& parts) {
            if (const std::shared_ptr<Aheads> aheads = weakAheads.lock()) binaries->ReadNamed(*aheads, json, parts);
        };
        if (std::shared_ptr<Ahead> ahead =
                aheads_->Add(entry.file, std::move(read), false, nullptr, look, loader->makeAhead))
            ThreadPool::Queue([ahead] { ahead->Run(); });
    }
}

std::shared_ptr<const AssetStore::FileReader> AssetStore::Reader() {
    if (!readerMade_) {
        FileReader read = ReaderElsewhere();
        reader_ = read ? std::make_shared<const FileReader>(std::move(read)) : nullptr;
        readerMade_ = true;
    }
    return reader_;
}

std::shared_ptr<const AssetStore::PartReader> AssetStore::Parts() {
    if (!partsMade_) {
        std::optional<PartReader> parts = PartsElsewhere();
        parts_ = parts ? std::make_shared<const PartReader>(std::move(*parts)) : nullptr;
        partsMade_ = true;
    }
    return parts_;
}

std::shared_ptr<const AssetStore::BinaryFiles> AssetStore::Binaries() {
    if (binaries_) return binaries_;
    const std::shared_ptr<const FileReader> reader = Reader();
    auto binaries = std::make_shared<BinaryFiles>(reader, Parts());
    for (const auto& [key, entry] : entries_) {
        const AssetLoader* loader = LoaderFor(entry.file, typeid(Asset));
        if (reader && loader && !loader->fromJson) binaries->Add(key, entry.file, *loader);
    }
    binaries->Seal();
    return binaries_ = std::move(binaries);
}

std::shared_ptr<const AssetStore::JsonFiles> AssetStore::Jsons() {
    if (jsons_) return jsons_;
    const std::shared_ptr<const FileReader> reader = Reader();
    auto jsons = std::make_shared<JsonFiles>(reader);
    for (const auto& [key, entry] : entries_) {
        const AssetLoader* loader = LoaderFor(entry.file, typeid(Asset));
        if (reader && loader && loader->fromJson) jsons->Add(key, entry.file, *loader);
    }
    jsons->Seal();
    return jsons_ = std::move(jsons);
}

void AssetStore::ReadAheadWithWhatItNames(std::string_view path, const std::type_info& type) {
    // Made now, before the scene loads, rather than by the first template that its objects ask for, and kept for the
    // next walk.
    const std::shared_ptr<const BinaryFiles> binaries = Binaries();
    const auto walk = std::make_shared<NamedWalk>();
    const std::shared_ptr<const JsonFiles> jsons = Jsons();
    walk->files = jsons;
    for (const auto& [key, entry] : entries_) {
        const bool loaded = !entry.known.expired();
        if (!loaded && !entry.failed) continue;
        const AssetLoader* loader = LoaderFor(entry.file, typeid(Asset));
        if (loader && !loader->fromJson && loaded) walk->loadedBinaries.insert(key);
        if (loader && loader->fromJson) walk->loadedJsons.insert(entry.file);
    }

    // Each file is parsed, and what it names is looked for, where it is parsed: on a worker, or by the `Find` that
    // came first, as the first scene's often does. The walk goes on from either, and the store itself is not touched.
    // The binary files that each names are read with it, as `ReadAhead` does.
    struct Step {
        static Ahead::Look LookAt(std::weak_ptr<Aheads> weakAheads, std::shared_ptr<const BinaryFiles> binaries,
                                  std::shared_ptr<NamedWalk> walk, int level) {
            return [weakAheads, binaries, walk, level](const Json& json, const Ahead::Parts& parts) {
                const std::shared_ptr<Aheads> aheads = weakAheads.lock();
                if (!aheads) return;
                binaries->ReadNamed(*aheads, json, parts, &walk->loadedBinaries);
                if (level >= kMostNamedLevels) return;
                std::vector<std::shared_ptr<Ahead>> named;
                VisitStrings(json, parts, [&](const std::string& text) {
                    if (text.empty() || text.size() > 200 || walk->started >= kMostNamedFiles) return;
                    const FileTable& files = *walk->files;
                    for (const FileTable::Stored& file : files.Of(KeyOf(NamedFile(text)))) {
                        if (walk->started >= kMostNamedFiles) return;
                        const std::string_view name = files.Name(file);
                        if (walk->loadedJsons.contains(name)) continue;
                        if (std::shared_ptr<Ahead> next =
                                aheads->Add(std::string(name), files.Reader(file), false, nullptr,
                                            LookAt(weakAheads, binaries, walk, level + 1), files.KindOf(file).make)) {
                            ++walk->started;
                            named.push_back(std::move(next));
                        }
                    }
                });
                for (std::shared_ptr<Ahead>& next : named) ThreadPool::Queue([next = std::move(next)] { next->Run(); });
            };
        }
    };
    for (const FileTable::Stored& file : jsons->Of(KeyOf(path))) {
        const std::string_view name = jsons->Name(file);
        if (walk->loadedJsons.contains(name) || !MayGive(*LoaderFor(name, typeid(Asset)), type)) continue;
        if (std::shared_ptr<Ahead> ahead =
                aheads_->Add(std::string(name), jsons->Reader(file), false, nullptr,
                             Step::LookAt(aheads_, binaries, walk, 0), jsons->KindOf(file).make))
            ThreadPool::Queue([ahead] { ahead->Run(); });
    }
}

bool AssetStore::Contains(std::string_view path, const std::type_info& type) const {
    const auto [first, last] = entries_.equal_range(KeyOf(path));
    return std::any_of(first, last, [&](const auto& item) { return LoaderFor(item.second.file, type); });
}

std::vector<std::string> AssetStore::List(std::string_view folder, const std::type_info& type) const {
    std::string prefix = KeyOf(folder);
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    std::vector<std::string> paths;
    for (auto at = entries_.lower_bound(prefix); at != entries_.end() && at->first.starts_with(prefix); ++at) {
        const std::string_view path = WithoutExtension(at->second.file);
        if (LoaderFor(at->second.file, type) && (paths.empty() || paths.back() != path)) paths.emplace_back(path);
    }
    return paths;
}

std::vector<std::shared_ptr<Asset>> AssetStore::Loaded() const {
    std::vector<std::shared_ptr<Asset>> assets;
    for (const auto& [key, entry] : entries_) {
        if (std::shared_ptr<Asset> asset = entry.known.lock()) assets.push_back(std::move(asset));
    }
    return assets;
}

void AssetStore::Unload() {
    aheads_->Clear();
    for (auto& [key, entry] : entries_) entry = {entry.file};
}

void AssetStore::AddFile(std::string_view file) {
    std::string key = KeyOf(WithoutExtension(file));
    const auto [first, last] = entries_.equal_range(key);
    // Paths ignore case, so a file that differs only in case stands for the same one.
    const auto known =
        std::find_if(first, last, [&](const auto& item) { return KeyOf(item.second.file) == KeyOf(file); });
    if (known != last) {
        known->second = {std::string(file)};
    } else {
        // After those of its path, as in `entries_`.
        const auto made = entries_.emplace_hint(last, key, Entry{std::string(file)});
        if (byKeyMade_) byKey_.try_emplace(made->first, made);
    }
    aheads_->Drop(std::string(file));
    binaries_ = nullptr;
    jsons_ = nullptr;
    reader_ = nullptr;
    readerMade_ = false;
    parts_ = nullptr;
    partsMade_ = false;
}

bool AssetStore::MayLetGo(const Entry& entry) {
    const AssetLoader& loader = *LoaderFor(entry.file, typeid(Asset));
    if (!loader.fromJson) return true;
    // Settings are read where they are needed, edits included: they stay for the run. Any other asset read from JSON
    // goes only once nothing else holds it, so that whoever holds it and whoever finds it next share one asset, edits
    // included. Whatever reaches a template's objects by handles, which keep nothing alive, holds the template too:
    // the objects and assets whose fields name it, copies of its objects, and code that keeps its root.
    if (DerivesFrom(*loader.type, typeid(SettingsAsset))) return false;
    return entry.held.use_count() == 1;
}

void AssetStore::Age() {
    for (auto& [key, entry] : entries_) {
        if (entry.held && ++entry.age > kOldestKeptAge && MayLetGo(entry)) entry.held.reset();
    }
}

void AssetStore::ReleaseOld() {
    aheads_->Age();
    for (auto& [key, entry] : entries_) {
        if (entry.held && entry.age >= kOldestKeptAge && MayLetGo(entry)) entry.held.reset();
    }
    aheads_->KeepTaken([this](const std::string& file) {
        const auto [first, last] = entries_.equal_range(KeyOf(WithoutExtension(file)));
        const auto found = std::find_if(first, last, [&](const auto& item) { return item.second.file == file; });
        return found != last && (found->second.failed || !found->second.known.expired());
    });
}

void AssetStore::UnloadUnused() {
    for (auto& [key, entry] : entries_) {
        if (entry.held && !LoaderFor(entry.file, typeid(Asset))->fromJson) entry.held.reset();
    }
}

AssetStore& Resources::Store() { return ShippedStore::Get(); }

void Resources::ReportMissing(std::string_view path) {
    std::vector<std::string>& missing = ShippedStore::Get().missing;
    if (std::ranges::count(missing, path) > 0) return;
    missing.emplace_back(path);
    Log::Warning(fmt::format("The asset \"{}\" is missing", path));
}

const std::vector<std::string>& Resources::Missing() { return ShippedStore::Get().missing; }

Ref<SceneObject> Resources::FindTemplate(std::string_view path) { return RootOf(Find<Template>(path)); }
Ref<SceneObject> Resources::LoadTemplate(std::string_view path) { return RootOf(Load<Template>(path)); }

std::vector<Ref<SceneObject>> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& asset : LoadAll<Template>(folder)) roots.push_back(asset->root);
    return roots;
}

void Resources::UnloadUnusedAssets() { Store().UnloadUnused(); }

void Resources::Provide(std::string_view file, std::string_view content) { ShippedStore::Get().Provide(file, content); }

}  // namespace Engine
