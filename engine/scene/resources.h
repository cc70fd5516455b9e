#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/reflection.h"
#include "engine/scene/scene_object.h"

namespace Engine {

class AssetStore;

/// Assets made ahead from parts of a file's parsed JSON, each by the address of its part. Moving the parsed tree keeps
/// the addresses of all but its root.
using PartsMadeAhead = std::unordered_map<const Json*, std::shared_ptr<Asset>>;

/// A tree of objects outside any scene, to be copied with `Instantiate`. It can be edited. Its objects keep the
/// templates that their fields name, and a copy keeps the template that it was copied from, while they live.
class Template final : public Asset {
public:
    Ref<SceneObject> root;

    ~Template() override;

    /// The template whose tree holds the object, if any.
    static std::shared_ptr<Template> Of(const SceneObject& object);
    /// Makes `Of` find this template from the objects of its tree.
    void Adopt();
};

/// Reads the JSON of an asset: strictly, and finding the assets that it names in its own store, then in the resources.
class AssetReadContext : public ReadContext {
public:
    AssetReadContext(std::string file, AssetStore& store);

    /// Only "@Path/Of/Template", optionally followed by ":child/path", is known here.
    Handle ResolveObject(const std::string& path, const std::type_info& type) override;
    std::shared_ptr<Asset> ResolveAsset(const Json& pathOrInline, const std::type_info& type) override;

    AssetStore& Store() const { return store_; }
    /// The templates whose objects the fields read so far name, each once: handles keep nothing alive, so whatever
    /// holds such a field keeps these.
    std::vector<std::shared_ptr<const Asset>> TakeNamed() { return std::exchange(named_, {}); }
    /// What was made ahead from this part of the file's JSON, if anything: once, for a second read of the same part
    /// makes its own.
    std::shared_ptr<Asset> TakeMadeAhead(const Json& part);

protected:
    /// Notes a template that a field names.
    virtual void Named(std::shared_ptr<const Asset> asset);

private:
    friend class AssetStore;

    AssetStore& store_;
    PartsMadeAhead* madeAhead_ = nullptr;
    std::vector<std::shared_ptr<const Asset>> named_;
};

/// How the files of one extension become assets. A loader throws on a malformed file; the store adds the file's name,
/// logs and counts the error, and gives none. An asset that its loader leaves nameless is named after its file.
struct AssetLoader {
    using Made = std::function<std::shared_ptr<Asset>()>;

    const std::type_info* type;
    std::function<std::shared_ptr<Asset>(Bytes bytes)> fromBytes;
    std::function<std::shared_ptr<Asset>(const Json& json, AssetReadContext& context)> fromJson;
    /// Optional, for binary files: as `fromBytes`, but in two halves. The first, which may run on a worker thread,
    /// reads the bytes; what it gives makes the asset on the main thread.
    std::function<Made(Bytes bytes)> decodeElsewhere;
    /// A part of a parsed file, and what makes it on any thread; it throws if it cannot.
    struct PartToMake {
        const Json* part;
        std::function<std::shared_ptr<Asset>()> make;
    };
    /// Optional, for JSON files: lists the parts of a file read ahead that need no store, such as a controller's clips.
    /// The worker that parsed the file makes them, and so does the `Find` that waits for it; `fromJson` takes each with
    /// `AssetReadContext::TakeMadeAhead`. A part that fails is left out, so that `fromJson` reads it and fails where
    /// the fault is logged with its place.
    using ListParts = std::function<std::vector<PartToMake>(const Json& json)>;
    ListParts makeAhead;
    /// Reads an asset's file afresh, on any thread; none if it can no longer be read.
    using ReadAgain = std::function<std::optional<Bytes>()>;
    /// Optional, for binary files that the asset reads a piece at a time long after it is made, such as a sound: as
    /// `decodeElsewhere`, and given what reads the file again, so that the asset need not keep the bytes while it does
    /// not use them. A store that can read its files on any thread uses it in place of the other two.
    std::function<Made(Bytes bytes, ReadAgain again)> decodeReadingAgain;
    /// Reads `size` bytes of an asset's file from `at` on, fewer at its end, on any thread; none if it cannot.
    using ReadPart = std::function<std::optional<Bytes>(std::uint64_t at, std::size_t size)>;
    /// Optional, beside `decodeReadingAgain`, for files of which making the asset needs only a few parts, such as a
    /// sound, whose header lies at its start and whose length at its end: given the file's size and what reads its
    /// parts in place of its bytes. A store that can read parts of its files uses it in place of the others.
    std::function<Made(std::uint64_t size, const ReadPart& part, ReadAgain again)> decodeFromParts;

    static void Register(std::string_view extension, AssetLoader loader);
};

/// For binary files such as ".mesh". The store keeps these only while somebody holds them, or a scene change or two.
/// `decodeElsewhere`, if given, reads the same bytes in two halves, as `AssetLoader` says: then a file that a JSON file
/// read ahead names is also decoded ahead, off the main thread.
template <class T>
void RegisterAssetLoader(std::string_view extension, std::function<std::shared_ptr<T>(Bytes bytes)> load,
                         std::function<std::function<std::shared_ptr<T>()>(Bytes bytes)> decodeElsewhere = nullptr) {
    AssetLoader loader{&typeid(T), std::move(load), nullptr, nullptr};
    if (decodeElsewhere) {
        loader.decodeElsewhere = [decode = std::move(decodeElsewhere)](Bytes bytes) -> AssetLoader::Made {
            return decode(std::move(bytes));
        };
    }
    AssetLoader::Register(extension, std::move(loader));
}

/// For JSON files such as ".material". They may also stand inline in a field. The store keeps settings for the run,
/// edits included; any other such asset, templates too, while somebody holds it, and then, as it does binary assets,
/// for a scene change or two, so that a scene played again later reads it afresh. Whoever keeps a template's root
/// across scene changes holds the template, for a handle keeps nothing alive.
/// `makeAhead`, if given, makes parts of a file read ahead where it was parsed, as `AssetLoader` says.
template <class T>
void RegisterJsonAssetLoader(std::string_view extension,
                             std::function<std::shared_ptr<T>(const Json& json, AssetReadContext& context)> load,
                             AssetLoader::ListParts makeAhead = nullptr) {
    AssetLoader::Register(extension, {&typeid(T), nullptr, std::move(load), nullptr, std::move(makeAhead)});
}

/// A set of asset files and the assets loaded from them: the shipped resources, or a bundle. Paths have no extension
/// and ignore case.
class AssetStore {
public:
    AssetStore();
    virtual ~AssetStore();

    /// Reads parts of files by name, and tells their sizes.
    struct PartReader {
        std::function<std::optional<std::uint64_t>(const std::string& file)> size;
        std::function<std::optional<Bytes>(const std::string& file, std::uint64_t at, std::size_t size)> read;
    };

    /// None if it is absent, of another type or malformed.
    template <class T>
    std::shared_ptr<T> Find(std::string_view path) {
        return std::static_pointer_cast<T>(Find(path, typeid(T)));
    }
    std::shared_ptr<Asset> Find(std::string_view path, const std::type_info& type);
    /// What reading a file costs, as loads are budgeted: its bytes, those of a JSON file counted this many times, for
    /// it is parsed and its objects are built as well.
    static constexpr std::uint64_t kJsonWeight = 4;
    /// What all the stores have read so far, in that measure.
    static std::uint64_t CostRead();
    /// What finding the asset would read, in that measure: nothing if it is loaded already, absent or malformed, else
    /// at least its own file, and more if that names assets that must be read too.
    std::uint64_t CostOfFinding(std::string_view path, const std::type_info& type = typeid(Asset));
    /// What a read costs whose size cannot be told, as that of a file that has gone: more than any step may read.
    static constexpr std::uint64_t kUnknownCost = std::uint64_t{1} << 40;
    /// Starts reading and parsing, on a worker thread, the files that may hold the asset and are not loaded, so that
    /// the `Find` that follows only builds it. What `Find` gives, logs and counts is the same as without; a `Find` that
    /// comes before the worker has begun reads the file itself. The binary files whose paths a JSON file holds, such as
    /// a template's meshes, are then read there too; a binary file, named or asked for by itself, is decoded there
    /// where its loader can do that off the main thread.
    void ReadAhead(std::string_view path, const std::type_info& type = typeid(Asset));
    /// As `ReadAhead`, and then, on the workers, for the JSON files that its file names and that those name in turn,
    /// a few levels deep: for a scene, most of what its objects will ask for as it loads.
    void ReadAheadWithWhatItNames(std::string_view path, const std::type_info& type);
    /// Whether there is a file that may hold such an asset. Nothing is loaded.
    bool Contains(std::string_view path, const std::type_info& type = typeid(Asset)) const;

    /// The paths in a folder and below it ("" for all), in name order.
    std::vector<std::string> List(std::string_view folder, const std::type_info& type = typeid(Asset)) const;
    /// What is loaded now.
    std::vector<std::shared_ptr<Asset>> Loaded() const;
    /// Lets go of everything loaded. A template that nobody else holds is destroyed.
    void Unload();
    /// Lets go at once of the binary assets that only the store holds, as scene changes do after a while. What others
    /// still hold stays loaded and is found again; assets read from JSON are kept.
    void UnloadUnused();

    /// Whether its scenes and templates may hold components of that type. A refused one is a load error.
    virtual bool AllowsComponent(const TypeInfo& type) const { return true; }

protected:
    /// Makes a file known, by its path with the extension, and forgets what was loaded from it.
    void AddFile(std::string_view file);
    virtual std::optional<Bytes> ReadFile(const std::string& file) = 0;
    /// In bytes; none if there is no such file.
    virtual std::optional<std::uint64_t> FileSize(const std::string& file) const = 0;
    /// What reads the store's files by name on other threads, or none if only `ReadFile` can. It is asked for again
    /// only once a file has been added, and so may hold what the files are now.
    using FileReader = std::function<std::optional<Bytes>(const std::string& file)>;
    virtual FileReader ReaderElsewhere() { return nullptr; }
    /// What reads parts of the store's files by name, and tells their sizes, on any thread; none if it cannot. As
    /// `ReaderElsewhere`, it is asked for again once a file has been added.
    virtual std::optional<PartReader> PartsElsewhere() { return std::nullopt; }
    /// Lets go of the assets that have not been asked for since the call before last: binary ones, and those read from
    /// JSON that nothing else holds, but for settings.
    void Age();
    /// After a load: lets go of the same assets that have not been asked for since the call to `Age` before last, and
    /// so not by the load either.
    void ReleaseOld();

private:
    class Ahead;
    class Aheads;
    struct BinaryFiles;
    struct JsonFiles;
    struct Entry {
        std::string file;
        std::shared_ptr<Asset> held;
        std::weak_ptr<Asset> known;
        /// What reading it costs, once asked for: a file changes only by being made anew, which renews its entry.
        mutable std::optional<std::uint64_t> cost;
        int age = 0;
        bool loading = false;
        bool failed = false;
    };
    std::shared_ptr<Asset> Load(Entry& entry, const AssetLoader& loader);
    /// Makes a binary asset on the main thread, with what reads its file again where its loader wants that.
    std::shared_ptr<Asset> FromBytes(const Entry& entry, const AssetLoader& loader, Bytes bytes);
    /// Whether `Age` and `ReleaseOld` may let go of what the entry holds, once it is old enough.
    static bool MayLetGo(const Entry& entry);
    std::uint64_t CostOf(const Entry& entry, const AssetLoader& loader) const;
    static std::uint64_t CostOfSize(std::uint64_t size, const AssetLoader& loader);
    std::shared_ptr<const BinaryFiles> Binaries();
    std::shared_ptr<const JsonFiles> Jsons();
    /// `ReaderElsewhere`, shared by every read ahead until a file is added.
    std::shared_ptr<const FileReader> Reader();
    /// `PartsElsewhere`, likewise.
    std::shared_ptr<const PartReader> Parts();
    using Entries = std::multimap<std::string, Entry, std::less<>>;
    /// The first of those of a path in `entries_`, where the others follow it; its end if there is none.
    Entries::iterator FirstOf(std::string_view path);

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };

    Entries entries_;  // by lower-case path
    /// The first of each path's, by hash, for the finds of every step: made when first needed, then kept with each file
    /// added. Its keys are those of `entries_`, which lets go of none.
    std::unordered_map<std::string_view, Entries::iterator, KeyHash> byKey_;
    bool byKeyMade_ = false;
    std::shared_ptr<Aheads> aheads_;               // shared with the workers
    std::shared_ptr<const BinaryFiles> binaries_;  // made when first needed, after any new file
    std::shared_ptr<const JsonFiles> jsons_;       // likewise
    std::shared_ptr<const FileReader> reader_;     // likewise, once `readerMade_`
    bool readerMade_ = false;
    std::shared_ptr<const PartReader> parts_;  // likewise, once `partsMade_`
    bool partsMade_ = false;
};

/// The assets that ship with the app.
namespace Resources {

AssetStore& Store();
/// Notes that the app wanted an asset that is not there. Play-throughs fail on these.
void ReportMissing(std::string_view path);
const std::vector<std::string>& Missing();

/// For an asset that may well be absent.
template <class T>
std::shared_ptr<T> Find(std::string_view path) {
    return Store().Find<T>(path);
}

/// For an asset that should be there: if it is not, that is noted and none is given.
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
    auto asset = Find<T>(path);
    if (!asset) ReportMissing(path);
    return asset;
}

/// Every asset of that type in a folder and below it, in name order.
template <class T>
std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> assets;
    for (const std::string& path : Store().List(folder, typeid(T))) {
        if (auto asset = Find<T>(path)) assets.push_back(std::move(asset));
    }
    return assets;
}

/// The same three for the roots of templates. A root's handle does not keep its template: what keeps one across scene
/// changes holds the template itself (`Find<Template>`).
Ref<SceneObject> FindTemplate(std::string_view path);
Ref<SceneObject> LoadTemplate(std::string_view path);
std::vector<Ref<SceneObject>> LoadAllTemplates(std::string_view folder);

/// Frees the shipped binary assets that nothing uses any more.
void UnloadUnusedAssets();

/// Adds a file from memory, or replaces a shipped one: `Provide("Scenes/Test.scene", json)`.
void Provide(std::string_view file, std::string_view content);

}  // namespace Resources
}  // namespace Engine
