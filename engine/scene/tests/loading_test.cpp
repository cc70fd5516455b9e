/*
 * Tests how scenes, templates and other assets are loaded from file contents held in memory. The
 * earlier tests go through the shared `Resources` and compare the order of hooks noted in the
 * probe's diary. The middle ones use stores of their own that note which files were read on which
 * thread, and wait for the thread pool to be idle before they look at the notes. The last ones
 * follow assets through weak pointers to see how many scene loads they outlive.
 */
#include "engine/scene/tests/probe.h"

#include <malloc.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/base/sanitizers.h"
#include "engine/base/thread_pool.h"
#include "engine/scene/loader.h"

namespace Engine {
namespace {

using Loading = SceneTest;

// The diary entry shows where in the frame a waiting routine goes on: after the loaded event and
// before any start hook.
Task LoadAndNote(std::string scene) {
    co_await Scenes::Load(scene);
    Probe::diary.emplace_back("resumed");
}

// `doubled` is not a described field, so a file cannot set it. It shows that `OnEnabled` ran after
// the fields were read: a speed of 4 must give 8.
struct Tuning final : SettingsAsset {
    int speed = 0;
    int doubled = 0;

    static void Describe(Type<Tuning>& type) { type.Field("speed", &Tuning::speed); }
    void OnEnabled() override { doubled = speed * 2; }
};

TEST_F(Loading, ASceneChangeHappensInOneGoAndStartHooksComeLast) {
    LoadScene("Old", R"({"objects": [{"name": "old", "components": [{"type": "Probe"}]}, {"name": "kept"}]})");
    KeepAcrossSceneLoads(SceneObject::Find("kept"));
    // Probe b comes second in the file but has order -1, so its hooks are expected before those of
    // a at each stage.
    Resources::Provide("Scenes/New.scene", R"({"objects": [{"name": "a", "components": [{"type": "Probe"}]},
        {"name": "b", "components": [{"type": "Probe", "order": -1}]}]})");
    Scenes::Unloaded().Add(Owner::RunLong(),
                           [](const Scene& scene) { Probe::diary.push_back("unloaded:" + scene.name); });
    Scenes::Loaded().Add(Owner::RunLong(),
                         [](const Scene& scene, LoadMode) { Probe::diary.push_back("loaded:" + scene.name); });
    // Taken and dropped, so that the hooks of the old scene's own start do not show up in the
    // comparisons below.
    Happened();

    Tasks::Start(Owner::RunLong(), LoadAndNote("New"));
    // Starting the task runs it up to its `co_await` and queues the load, yet no object is touched
    // before the next step.
    EXPECT_EQ(Happened(), "");
    Step();
    EXPECT_EQ(Happened(),
              "old.disabled old.destroyed unloaded:Old b.created b.enabled a.created a.enabled loaded:New "
              "resumed b.start a.start b.update a.update b.late a.late");
    EXPECT_TRUE(SceneObject::Find("kept")->IsPersistent());
    EXPECT_EQ(SceneObject::Find("a")->SceneName(), "New");
    // The id tells the two origins apart: the object built from the scene file has a positive one,
    // the object made in code one below -1.
    EXPECT_GT(SceneObject::Find("a")->InstanceId(), 0);
    EXPECT_LT(SceneObject::Create()->InstanceId(), -1);
}

TEST_F(Loading, AnAdditiveLoadAndAFailedOneLeaveTheSceneInPlace) {
    LoadScene("Base", R"({"objects": [{"name": "base"}]})");
    Resources::Provide("Scenes/Extra.scene", R"({"objects": [{"name": "extra"}]})");
    Scenes::Load("Extra", LoadMode::Additive);
    const auto failed = Scenes::Load("Absent");
    // One step applies both loads in the order asked. The second is a single load and would have
    // removed Base, but its lookup fails before any unloading begins, which is the one error
    // counted.
    Step();
    ExpectBoundaryErrors(1);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_EQ(Scenes::Active().name, "Base");
    // The roots are "base" and "extra": the failed load has cost neither the first scene nor the
    // one added to it.
    EXPECT_EQ(Scenes::AllRoots().size(), 2u);
}

TEST_F(Loading, AReferenceFindsTheNearestObjectOfThatName) {
    Resources::Provide("Things/Box.template", R"({"children": [{"name": "lid"}]})");
    // Two objects are called "mark": a root, which stands first in the file, and one deep inside
    // the group that also holds "user". The one in the user's own tree must win, so being first is
    // not enough.
    LoadScene("Refs", R"({"objects": [
        {"name": "mark"},
        {"name": "far", "components": [{"type": "Probe", "target": "@things/box:lid"}]},
        {"name": "group", "children": [
            {"name": "user", "components": [{"type": "Probe", "target": "mark", "peer": "far"}]},
            {"name": "deep", "children": [{"name": "mark", "components": [{"type": "Probe", "target": "leaf"}]}]}]},
        {"name": "other", "children": [{"name": "hidden", "children": [{"name": "leaf"}]}]}]})");
    const Ref<Probe> user = SceneObject::Find("user")->GetComponent<Probe>();
    EXPECT_EQ(user->target->sceneObject->Path(), "group/deep/mark");
    // Not in its own tree, so in another's.
    EXPECT_EQ(user->target->GetComponent<Probe>()->target->sceneObject->Path(), "other/hidden/leaf");
    // The reference "@things/box:lid" gives the template's path, in any case, then the object
    // within it. The template's root has no name in its JSON and so bears that of its file, "Box".
    EXPECT_EQ(user->peer->target->sceneObject->Path(), "Box/lid");
    EXPECT_TRUE(user->peer->target->sceneObject->IsTemplate());
}

TEST_F(Loading, EveryFaultNamesItsFileAndPlaceAndTheRestLoads) {
    // Holds five faults: the 7 among the objects, the position that is a text, the unknown
    // component type, the unknown field and the target that names no object. Each is counted by
    // itself below, so none of them may hide another.
    LoadScene("Bad", R"({"objects": [7, {"name": "a", "position": "up", "children": [{"name": "b", "components": [
        {"type": "Nothing"}, {"type": "Probe", "colour": 1, "target": "nobody", "number": 5}]}]}]})");
    for (const char* message :
         {"Scenes/Bad.scene: a.position: expected [x, y, z]",
          "Scenes/Bad.scene: a/b.components.\"Nothing\": unknown type of component",
          "a/b (Probe): there is no field \"colour\"", ".target: there is no object \"nobody\""}) {
        EXPECT_TRUE(Logged(message)) << message;
    }
    ExpectBoundaryErrors(5);
    // The number stands beside two faulty fields of the same component and must still be read.
    EXPECT_EQ(FindObjectOfType<Probe>()->number, 5);
}

TEST_F(Loading, TemplatesSleepAndCanBeEdited) {
    Resources::Provide("A.template", R"({"name": "a", "components": [{"type": "Probe"}]})");
    // This edits the loaded template itself and not a copy, so a copy made later starts out with
    // 9.
    Resources::LoadTemplate("A")->GetComponent<Probe>()->number = 9;
    LoadScene("Any");
    // Neither loading the template nor editing it has run a hook; only the copy made below is
    // created and enabled.
    EXPECT_EQ(Happened(), "");
    EXPECT_EQ(Instantiate(Resources::LoadTemplate("a"))->GetComponent<Probe>()->number, 9);
    EXPECT_EQ(Happened(), "a(Clone).created a(Clone).enabled");
}

TEST_F(Loading, ResourcesGoByTypeAndListInNameOrder) {
    Types::Register<Tuning>();
    Resources::Provide("Set (1)/b.asset", R"({"type": "Tuning", "speed": 4})");
    Resources::Provide("Set (1)/A.txt", "text");
    Resources::Provide("Set (1)/c.template", "{broken");
    Resources::Provide("Loop.template", R"({"components": [{"type": "Probe", "peer": "@Loop"}]})");

    // The 8 is twice the 4 in the file, so the asset was enabled after its fields had been filled
    // in.
    EXPECT_EQ(Resources::Load<Tuning>("Set (1)/b")->doubled, 8);
    // Paths are listed without their extensions and the folder matches in any case. The broken
    // template is listed too, since listing does not parse.
    EXPECT_THAT(Resources::Store().List("set (1)"), testing::ElementsAre("Set (1)/A", "Set (1)/b", "Set (1)/c"));
    // The path exists, but as a text. Asking for it as another type finds nothing and is not
    // counted as an error: the two expected below come from the broken template and the circular
    // reference.
    EXPECT_FALSE(Resources::Find<Tuning>("Set (1)/A"));
    EXPECT_FALSE(Resources::LoadTemplate("Set (1)/c"));
    EXPECT_THAT(Resources::Missing(), testing::ElementsAre("Set (1)/c"));
    EXPECT_TRUE(Logged("Set (1)/c.template"));
    // A template whose field names the template itself is still found; only the reference is
    // reported.
    EXPECT_TRUE(Resources::FindTemplate("Loop"));
    EXPECT_TRUE(Logged("refers back to itself"));
    ExpectBoundaryErrors(2);
}

/// Files in memory, noting on which threads they are read.
class NotingStore final : public AssetStore {
public:
    /// With no content, the file is listed but cannot be read.
    void Add(const std::string& file, std::optional<std::string> content = std::nullopt) {
        AddFile(file);
        // A file without content gets no entry here, which is how every read of it comes to fail
        // while the store still lists it.
        if (content) files_[file] = ToBytes(*content);
    }

    using AssetStore::Age;
    using AssetStore::ReleaseOld;

    // Filled by `ReadFile` without taking the lock, since the store uses that function for reads
    // on the finding thread and `ReaderElsewhere` for those of the workers.
    std::vector<std::string> readHere;
    std::vector<std::string> readElsewhere;  // under `mutex`
    /// Whether it reads parts of its files, and the bytes it has read so, by file, under `mutex`.
    bool readsParts = false;
    std::map<std::string, std::size_t> partBytes;
    std::mutex mutex;

private:
    std::optional<Bytes> ReadFile(const std::string& file) override {
        readHere.push_back(file);
        return Contents(file);
    }
    std::optional<std::uint64_t> FileSize(const std::string& file) const override {
        const std::optional<Bytes> content = Contents(file);
        return content ? std::optional<std::uint64_t>(content->size()) : std::nullopt;
    }
    FileReader ReaderElsewhere() override {
        // The reader takes its own copy of the files, so an `Add` on the main thread cannot
        // disturb a worker in the middle of a read. It therefore goes on giving the old content of
        // a file that has been replaced since. It also writes to the notes through `this`, so the
        // store must outlive its reads.
        return [this, files = files_](const std::string& file) -> std::optional<Bytes> {
            const std::scoped_lock lock(mutex);
            // The main thread may use this reader too, when a find takes over a queued read or an
            // asset reads its file again. Such a read goes into neither list.
            if (!IsMainThread()) readElsewhere.push_back(file);
            const auto found = files.find(file);
            return found != files.end() ? std::optional(found->second) : std::nullopt;
        };
    }
    std::optional<PartReader> PartsElsewhere() override {
        // Giving no part reader makes the store read files whole, which is what the tests that
        // leave `readsParts` false count on.
        if (!readsParts) return std::nullopt;
        return PartReader{[files = files_](const std::string& file) -> std::optional<std::uint64_t> {
                              const auto found = files.find(file);
                              return found != files.end() ? std::optional(found->second.size()) : std::nullopt;
                          },
                          [this, files = files_](const std::string& file, std::uint64_t at,
                                                 std::size_t size) -> std::optional<Bytes> {
                              const auto found = files.find(file);
                              if (found == files.end()) return std::nullopt;
                              const std::string_view text = AsText(found->second);
                              // `substr` throws for a start beyond the end, so the start is held
                              // to the size and such a read gives an empty part instead.
                              const std::string_view part = text.substr(std::min<std::uint64_t>(at, text.size()), size);
                              const std::scoped_lock lock(mutex);
                              // Counts the bytes handed out rather than those asked for, so a read
                              // that runs over the end adds only what was there.
                              partBytes[file] += part.size();
                              return ToBytes(part);
                          }};
    }
    std::optional<Bytes> Contents(const std::string& file) const {
        const auto found = files_.find(file);
        return found != files_.end() ? std::optional(found->second) : std::nullopt;
    }

    std::map<std::string, Bytes> files_;
};

TEST_F(Loading, JsonReadAheadIsParsedOnAWorkerAndFoundAsIfTheFindHadReadIt) {
    NotingStore store;
    const std::string box = R"({"name": "box", "children": [{"name": "lid"}]})";
    store.Add("Box.template", box);
    store.Add("Broken.template", "{broken");
    store.Add("Lost.template");
    store.Add("Note.txt", "binary files are read ahead too");
    store.Add("Changed.template", R"({"name": "before"})");
    // Seven requests make five reads: "box" and "BOX" are the same file, and "Nothing" names none.
    for (const char* path : {"box", "BOX", "Broken", "Lost", "Note", "Changed", "Nothing"}) store.ReadAhead(path);
    ThreadPool::WaitUntilIdle();
    // Replaced after a worker has parsed the first version. The find below must drop that result
    // and read the file itself.
    store.Add("Changed.template", R"({"name": "after"})");
    EXPECT_THAT(store.readElsewhere, testing::UnorderedElementsAre("Box.template", "Broken.template", "Lost.template",
                                                                   "Note.txt", "Changed.template"));
    EXPECT_FALSE(Logged("Broken.template")) << "a fault is the find's to report";

    // Taken once the workers are idle, so the difference shows that the cost is charged when the
    // asset is found and not when the worker reads it.
    const std::uint64_t costBefore = AssetStore::CostRead();
    EXPECT_TRUE(store.Find<Template>("Box")->root->transform->Find("lid"));
    EXPECT_EQ(AssetStore::CostRead() - costBefore, box.size() * AssetStore::kJsonWeight)
        << "what was read ahead costs as much as if it were read when it is found";
    EXPECT_FALSE(store.Find<Template>("Broken"));
    EXPECT_TRUE(Logged("Broken.template"));
    EXPECT_FALSE(store.Find<Template>("Lost"));
    EXPECT_TRUE(Logged("the file cannot be read (in Lost.template)"));
    EXPECT_EQ(store.Find<TextAsset>("Note")->text, "binary files are read ahead too");
    EXPECT_EQ(store.Find<Template>("Changed")->root->name, "after") << "a file made anew is read anew";
    // Only the replaced file was read on this thread. The failures of "Broken" and "Lost" were
    // kept from the worker's attempt and reported without a second read.
    EXPECT_THAT(store.readHere, testing::ElementsAre("Changed.template"));
    ExpectBoundaryErrors(2);
}

TEST_F(Loading, AJsonFileLetGoOfIsReadAheadAgainForTheSceneThatAsksForItNext) {
    NotingStore store;
    store.Add("Box.template", R"({"name": "box"})");
    store.Add("Lid.template", R"({"name": "lid"})");
    // Box is held weakly and Lid strongly, so the same ageing must let go of the one and keep the
    // other.
    const std::weak_ptr<Template> box = store.Find<Template>("Box");
    const std::shared_ptr<Template> lid = store.Find<Template>("Lid");
    for (int change = 0; change < 3; ++change) {
        store.Age();
        store.ReleaseOld();
    }
    ASSERT_TRUE(box.expired()) << "let go of once nothing holds it";

    // Each visit ends by ageing the store again, so the next one starts with Box released and has
    // to read it anew. A single visit would not show that a file can be read ahead more than once.
    for (int visit = 0; visit < 2; ++visit) {
        store.ReadAhead("Box");
        ThreadPool::WaitUntilIdle();
        EXPECT_EQ(store.Find<Template>("Box")->root->name, "box");
        for (int change = 0; change < 3; ++change) {
            store.Age();
            store.ReleaseOld();
        }
    }
    EXPECT_THAT(store.readElsewhere, testing::ElementsAre("Box.template", "Box.template"))
        << "each later visit has it read on a worker, as one played first would";
    // Both entries come from the first finds, before any ageing; neither visit added a read on
    // this thread.
    EXPECT_THAT(store.readHere, testing::ElementsAre("Box.template", "Lid.template"));
    EXPECT_EQ(store.Find<Template>("Lid"), lid) << "what is still held is found, not read again";
}

/// A binary asset whose loader can decode it off the main thread, noting where each half ran.
struct Shape final : Asset {
    std::string text;
    // The two flags are set in different halves of the loading, so an asset read ahead shows false
    // here and true below.
    bool decodedHere = false;
    bool madeHere = false;
};

// `shape` and `note` are references that a find of the kit loads along with it. `names` are plain
// texts: reading ahead follows them as paths, but finding the kit does not load what they name.
struct Kit final : SettingsAsset {
    std::shared_ptr<Shape> shape;
    std::shared_ptr<TextAsset> note;
    std::vector<std::string> names;

    static void Describe(Type<Kit>& type) {
        type.Field("shape", &Kit::shape).Field("note", &Kit::note).Field("names", &Kit::names);
    }
};

// The decoder does its work at once and gives back a function that makes the asset, so the halves
// can run on different threads. `decodedHere` is captured in the first half and `madeHere` set in
// the second.
void RegisterShapes() {
    const auto decode = [](Bytes bytes) -> std::function<std::shared_ptr<Shape>()> {
        std::string text(AsText(bytes));
        // Thrown in the first half, so for a file read ahead it happens on a worker. It has to be
        // carried over to the find, which reports it.
        if (text == "bad") throw FormatError("a bad shape");
        return [text, decodedHere = IsMainThread()] {
            auto shape = std::make_shared<Shape>();
            shape->text = text;
            shape->decodedHere = decodedHere;
            shape->madeHere = IsMainThread();
            return shape;
        };
    };
    // The first function runs both halves in one go on the calling thread; the second argument
    // offers the decoding by itself, for files that are read ahead.
    RegisterAssetLoader<Shape>(".shape", [decode](Bytes bytes) { return decode(std::move(bytes))(); }, decode);
}

TEST_F(Loading, BinaryFilesThatAJsonFileReadAheadNamesAreReadOnAWorkerAndFoundAsIfTheFindHadReadThem) {
    Types::Register<Kit>();
    RegisterShapes();
    NotingStore store;
    // The names cover the awkward cases: "Bad" fails to decode, "Sheet#corner" is a part of a
    // file, "Lost" is listed but unreadable, "Nothing" has no file, and "Loaded" is in the store
    // before the walk begins.
    const std::string kit = R"({"type": "Kit", "shape": "shapes/round", "note": "Note",
        "names": ["Bad", "Sheet#corner", "Lost", "Nothing", "Loaded"]})";
    store.Add("Kit.asset", kit);
    store.Add("Shapes/Round.shape", "round");
    store.Add("Note.txt", "a note");
    store.Add("Bad.shape", "bad");
    store.Add("Sheet.shape", "sheet");
    store.Add("Lost.shape");
    store.Add("Loaded.shape", "loaded");
    store.Add("Unnamed.shape", "unnamed");
    const std::shared_ptr<Shape> loaded = store.Find<Shape>("Loaded");
    // Cleared because finding "Loaded" was itself a read on this thread, and the list is compared
    // exactly further down.
    store.readHere.clear();
    store.ReadAhead("Kit");
    ThreadPool::WaitUntilIdle();
    EXPECT_THAT(store.readElsewhere, testing::IsSupersetOf({"Kit.asset", "Shapes/Round.shape", "Note.txt", "Bad.shape",
                                                            "Sheet.shape", "Lost.shape"}));
    EXPECT_THAT(store.readElsewhere, testing::Not(testing::Contains("Unnamed.shape")));
    EXPECT_FALSE(Logged("Bad.shape")) << "a fault is the find's to report";

    const std::uint64_t costBefore = AssetStore::CostRead();
    const std::shared_ptr<Kit> found = store.Find<Kit>("Kit");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->shape->text, "round");
    EXPECT_FALSE(found->shape->decodedHere) << "decoded on the worker";
    EXPECT_TRUE(found->shape->madeHere) << "made on the main thread";
    EXPECT_EQ(found->note->text, "a note");
    // The kit counts its size times the JSON weight, and the binary files their plain size: 5 for
    // "round" and 6 for "a note". The files that only `names` mentions add nothing, since finding
    // the kit does not load them.
    EXPECT_EQ(AssetStore::CostRead() - costBefore, kit.size() * AssetStore::kJsonWeight + 5 + 6)
        << "what was read ahead costs as much as if it were read when it is found";
    EXPECT_EQ(store.Find<Shape>("Loaded"), loaded) << "one that was loaded already is the same asset";
    EXPECT_FALSE(store.Find<Shape>("Sheet")->decodedHere) << "a part's path names its whole";

    // Each is asked for twice, yet the test expects two errors in all, so a failed file is
    // reported by its first find only.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_FALSE(store.Find<Shape>("Bad"));
        EXPECT_FALSE(store.Find<Shape>("Lost"));
    }
    EXPECT_TRUE(Logged("a bad shape (in Bad.shape)"));
    EXPECT_TRUE(Logged("the file cannot be read (in Lost.shape)"));
    EXPECT_TRUE(store.Find<Shape>("Unnamed")->decodedHere) << "one that nothing read ahead names is read by the find";
    // "Bad" and "Lost" are absent, so their failures came from what the workers had read and not
    // from a new attempt here.
    EXPECT_THAT(store.readHere, testing::ElementsAre("Unnamed.shape"));
    store.Add("Alone.shape", "alone");
    store.ReadAhead("Alone");
    ThreadPool::WaitUntilIdle();
    EXPECT_FALSE(store.Find<Shape>("Alone")->decodedHere) << "one read ahead by itself is decoded on the worker too";
    ExpectBoundaryErrors(2);
}

/// A binary asset that reads its file again later, as a sound does.
struct Tape final : Asset {
    std::string loaded;
    // Kept by the tape so that it can fetch the whole file later, from whichever thread it is on.
    AssetLoader::ReadAgain again;
    bool decodedHere = false;
};

/// What makes a tape, decoded on this thread.
AssetLoader::Made MakeTape(std::string loaded, AssetLoader::ReadAgain again) {
    // `decodedHere` is captured when `MakeTape` is called, which is where the decoding happens,
    // and not when the returned function runs. That function copies its captures into the tape, so
    // they stay intact if it is called again.
    return [loaded = std::move(loaded), again = std::move(again), decodedHere = IsMainThread()] {
        auto tape = std::make_shared<Tape>();
        tape->loaded = loaded;
        tape->again = again;
        tape->decodedHere = decodedHere;
        return tape;
    };
}

/// The tapes "Named", by a settings asset read ahead, "Ahead", read ahead by itself, and "Found", by neither, each of
/// its files with that extension and its name in its text.
std::map<std::string, std::shared_ptr<Tape>> LoadEachWay(NotingStore& store, std::string_view extension,
                                                         const std::function<std::string(std::string_view)>& text) {
    Types::Register<Kit>();
    store.Add("Kit.asset", R"({"type": "Kit", "names": ["Named"]})");
    for (const char* name : {"Named", "Ahead", "Found"}) store.Add(fmt::format("{}.{}", name, extension), text(name));
    store.ReadAhead("Kit");
    store.ReadAhead("Ahead");
    // From here on, "Named" and "Ahead" have been decoded by workers, while nothing has touched
    // "Found". The finds below must take over the first two and load the third on the spot.
    ThreadPool::WaitUntilIdle();
    EXPECT_TRUE(store.Find<Kit>("Kit"));
    std::map<std::string, std::shared_ptr<Tape>> tapes;
    for (const char* name : {"Named", "Ahead", "Found"}) tapes[name] = store.Find<Tape>(name);
    return tapes;
}

TEST_F(Loading, ABinaryAssetThatReadsItsFileAgainIsGivenTheReaderHoweverItIsLoaded) {
    // This plain loader has no reader to hand on, so a tape that came through it would have an
    // empty `again` and fail the check in the loop. All three ways of loading must therefore use
    // the decoder set below.
    AssetLoader tapes{&typeid(Tape), [](Bytes bytes) -> std::shared_ptr<Asset> {
                          auto tape = std::make_shared<Tape>();
                          tape->loaded = AsText(bytes);
                          return tape;
                      }};
    tapes.decodeReadingAgain = [](Bytes bytes, AssetLoader::ReadAgain again) {
        return MakeTape(std::string(AsText(bytes)), std::move(again));
    };
    AssetLoader::Register(".tape", std::move(tapes));
    NotingStore store;
    for (const auto& [name, tape] :
         LoadEachWay(store, "tape", [](std::string_view name) { return fmt::format("the {} tape", name); })) {
        ASSERT_TRUE(tape && tape->again) << name;
        EXPECT_EQ(tape->loaded, fmt::format("the {} tape", name));
        // "Found" alone is decoded on the main thread; for the other two the flag must be false.
        EXPECT_EQ(tape->decodedHere, name == "Found") << name << ": decoded where it was read";
        std::optional<Bytes> again;
        // Reads on a thread of its own, as a playing sound might. Joining it before `again` is
        // looked at keeps the two threads from touching it at once.
        std::thread([&] { again = tape->again(); }).join();
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(AsText(*again), tape->loaded);
    }
    EXPECT_THAT(store.readElsewhere, testing::IsSupersetOf({"Named.tape", "Ahead.tape"}));
    // Reading "Found" for the first time is the one entry. The three later reads came from other
    // threads and went through the other reader.
    EXPECT_THAT(store.readHere, testing::ElementsAre("Found.tape"));
}

TEST_F(Loading, ABinaryAssetMadeFromPartsOfItsFileReadsOnlyThoseWhereverItIsLoaded) {
    // A reel is made from the first and the last four bytes of its file.
    AssetLoader reels{&typeid(Tape), [](Bytes bytes) -> std::shared_ptr<Asset> {
                          auto tape = std::make_shared<Tape>();
                          tape->loaded = "whole";
                          return tape;
                      }};
    // This decoder and the plain loader above both mark the tape "whole", so finding "HEADTAIL" in
    // it proves that the parts were used.
    reels.decodeReadingAgain = [](Bytes, AssetLoader::ReadAgain again) { return MakeTape("whole", std::move(again)); };
    reels.decodeFromParts = [](std::uint64_t size, const AssetLoader::ReadPart& part,
                               AssetLoader::ReadAgain again) -> AssetLoader::Made {
        const std::optional<Bytes> head = part(0, 4);
        // A file here has 4 + 100 + 4 = 108 bytes, so the tail starts at 104. The subtraction
        // needs a file of at least four bytes.
        const std::optional<Bytes> tail = part(size - 4, 4);
        if (!head || !tail) throw FormatError("the reel cannot be read");
        return MakeTape(std::string(AsText(*head)) + std::string(AsText(*tail)), std::move(again));
    };
    AssetLoader::Register(".reel", std::move(reels));
    NotingStore store;
    store.readsParts = true;
    store.Add("Lost.reel");
    const auto content = [](std::string_view name) { return fmt::format("HEAD{:-^100}TAIL", name); };
    for (const auto& [name, tape] : LoadEachWay(store, "reel", content)) {
        ASSERT_TRUE(tape && tape->again) << name;
        EXPECT_EQ(tape->loaded, "HEADTAIL") << name;
        EXPECT_EQ(tape->decodedHere, name == "Found") << name << ": made where it was read";
        // Four bytes of head and four of tail. The 100 between them must not have been read on any
        // of the three ways.
        EXPECT_EQ(store.partBytes[fmt::format("{}.reel", name)], 8u) << name;
        // Called on the main thread this time. It gives the whole file through the reader meant
        // for workers, which is why the list of reads here stays empty.
        const std::optional<Bytes> again = tape->again();
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(AsText(*again), content(name)) << name << ": read again whole";
    }
    EXPECT_THAT(store.readHere, testing::IsEmpty()) << "no file was read whole to be made";
    EXPECT_FALSE(store.Find<Tape>("Lost"));
    // This is the store's own message and not the one that the decoder above throws for a part it
    // cannot get.
    EXPECT_TRUE(Logged("the file cannot be read (in Lost.reel)"));
    ExpectBoundaryErrors(1);
}

/// A JSON asset whose cards, parts of its file, can be made ahead on the worker that parsed it.
struct Card final : Asset {
    std::string text;
    bool madeHere = false;
};

struct Deck final : Asset {
    std::vector<std::shared_ptr<Card>> cards;
};

// Used both for making parts ahead and for the read itself, so a card that is faulty in one is
// faulty in the other.
std::shared_ptr<Card> MakeCard(const Json& json) {
    if (!json.IsString()) throw FormatError("a card is a text");
    auto card = std::make_shared<Card>();
    card->text = json.AsString();
    card->madeHere = IsMainThread();
    return card;
}

void RegisterDecks() {
    RegisterJsonAssetLoader<Deck>(
        ".deck",
        [](const Json& json, AssetReadContext& context) {
            auto deck = std::make_shared<Deck>();
            for (const Json& card : json["cards"].Items()) {
                // The JSON node itself is the key under which a part made ahead is looked up. If
                // there is none, the card is made here, so the deck comes out the same whether or
                // not anything was prepared.
                auto made = std::dynamic_pointer_cast<Card>(context.TakeMadeAhead(card));
                deck->cards.push_back(made ? made : MakeCard(card));
                EXPECT_FALSE(context.TakeMadeAhead(card)) << "each part made ahead is taken once";
            }
            return deck;
        },
        [](const Json& json) {
            // Each entry points to its node in the parsed document, and its function refers to
            // that node as well, so the document has to outlive them all.
            std::vector<AssetLoader::PartToMake> cards;
            for (const Json& card : json["cards"].Items())
                cards.push_back({&card, [&card] { return std::shared_ptr<Asset>(MakeCard(card)); }});
            return cards;
        });
}

TEST_F(Loading, PartsThatAJsonLoaderMakesAheadAreMadeWhereTheFileIsParsedAndTakenByItsRead) {
    RegisterDecks();
    NotingStore store;
    store.Add("Ahead.deck", R"({"cards": ["one", "two"]})");
    // "Face" is both the text of a card and the name of a file, while "back" is an ordinary field
    // naming one. Only the second file may be read, because a value handed out as a part is not
    // searched for names.
    store.Add("Walked.deck", R"({"cards": ["three", "Face"], "back": "Back"})");
    store.Add("Face.txt", "a card's text names no file");
    store.Add("Back.txt", "the back");
    // Reaches the deck by its name, so that its cards are made during a walk and not by a direct
    // request like the two above.
    store.Add("Start.asset", R"({"next": "Walked"})");
    // The first card is good and the second is a number. One bad card costs the whole deck, which
    // is then not found.
    store.Add("Faulty.deck", R"({"cards": ["four", 5]})");
    store.Add("Here.deck", R"({"cards": ["six"]})");
    store.ReadAhead("Ahead");
    store.ReadAhead("Faulty");
    store.ReadAheadWithWhatItNames("Start", typeid(Asset));
    ThreadPool::WaitUntilIdle();

    // Lists the texts of the cards, with ":here" after each that was made on the main thread:
    // "six:here " was made by the find, "one two " by a worker.
    const auto where = [&](std::string_view path) {
        std::string made;
        for (const auto& card : store.Find<Deck>(path)->cards) made += card->text + (card->madeHere ? ":here " : " ");
        return made;
    };
    EXPECT_EQ(where("Ahead"), "one two ");
    EXPECT_EQ(where("Walked"), "three Face ") << "a walk makes the parts of what it reads too";
    EXPECT_THAT(store.readElsewhere, testing::Contains("Back.txt"));
    EXPECT_THAT(store.readElsewhere, testing::Not(testing::Contains("Face.txt"))) << "a part is not looked through";
    EXPECT_EQ(where("Here"), "six:here ") << "a file that nothing read ahead is made whole by its read";
    EXPECT_FALSE(store.Find<Deck>("Faulty"));
    EXPECT_TRUE(Logged("a card is a text (in Faulty.deck)")) << "a part that fails ahead fails in the read";
    ExpectBoundaryErrors(1);
}

TEST_F(Loading, ReadingAheadWhatAFileNamesFollowsItsJsonNamesAFewLevelsDeep) {
    NotingStore store;
    // Besides real names this holds a text that matches no file, and "@" and "@:", whose paths are
    // empty. "@Cards/Face:Eyes/Left" names an object, so the part up to the colon must be taken as
    // the template's path.
    store.Add("Scenes/Start.scene", R"({"objects": [{"name": "a", "components": [
        {"type": "Probe", "settings": "Level1", "icon": "Picture", "text": "not a file", "loaded": "Loaded",
         "made": ["@Card", "@Cards/Face:Eyes/Left", "@", "@:"]}]}]})");
    // Each level names the next. The walk goes from the scene through levels 1, 2 and 3 and stops
    // there, so "Level4" is expected in no list. "level3" is in lower case to show that names are
    // matched in any case.
    store.Add("Level1.asset", R"({"next": ["Level2"], "sound": "Sound"})");
    store.Add("Level2.asset", R"({"next": "level3"})");
    store.Add("Level3.asset", R"({"next": "Level4"})");
    store.Add("Level4.asset", "{}");
    store.Add("Picture.txt", "binary");
    store.Add("Sound.txt", "binary too");
    store.Add("Unnamed.asset", "{}");
    store.Add("Unnamed.txt", "binary");
    store.Add("Loaded.txt", "loaded already");
    store.Add("Card.template", R"({"name": "card"})");
    store.Add("Cards/Face.template", R"({"name": "face"})");
    const std::shared_ptr<TextAsset> loaded = store.Find<TextAsset>("Loaded");
    // Loading "Loaded" was a read on this thread. With the list cleared, the last check can ask
    // that the finds after the walk read nothing here.
    store.readHere.clear();
    store.ReadAheadWithWhatItNames("Scenes/Start", typeid(SceneAsset));
    ThreadPool::WaitUntilIdle();
    EXPECT_THAT(store.readElsewhere,
                testing::UnorderedElementsAre("Scenes/Start.scene", "Level1.asset", "Level2.asset", "Level3.asset",
                                              "Card.template", "Cards/Face.template", "Picture.txt", "Sound.txt"))
        << "a template named by an object of it, \"@path:object\", is read too, and the binary files that each names "
           "but those loaded already";
    EXPECT_EQ(store.Find<SceneAsset>("Scenes/Start")->objects.Items().size(), 1);
    EXPECT_EQ(store.Find<TextAsset>("Sound")->text, "binary too");
    EXPECT_EQ(store.Find<TextAsset>("Loaded"), loaded);
    EXPECT_TRUE(store.readHere.empty());
}

TEST_F(Loading, AWalkLeavesOutWhatIsLoadedAndFindsWhatWasAddedSinceTheLastWalk) {
    NotingStore store;
    // When this file is walked, "Known" is already loaded and "Later" does not exist yet, so the
    // walk has nothing to read but the file itself.
    store.Add("First.asset", R"({"known": "@Known", "later": "Later"})");
    store.Add("Known.template", R"({"name": "known"})");
    const std::shared_ptr<Template> known = store.Find<Template>("Known");
    store.readHere.clear();
    store.ReadAheadWithWhatItNames("First", typeid(Asset));
    ThreadPool::WaitUntilIdle();
    EXPECT_THAT(store.readElsewhere, testing::ElementsAre("First.asset"));

    // Names the same path as the first file, but now there is a template behind it. A list of
    // files remembered from the first walk would miss it.
    store.Add("Second.asset", R"({"later": "Later"})");
    store.Add("Later.template", R"({"name": "later"})");
    store.ReadAheadWithWhatItNames("Second", typeid(Asset));
    ThreadPool::WaitUntilIdle();
    // The order is fixed, because "Later" becomes known only once "Second" has been parsed.
    EXPECT_THAT(store.readElsewhere, testing::ElementsAre("First.asset", "Second.asset", "Later.template"));
    EXPECT_EQ(store.Find<Template>("Later")->root->name, "later");
    EXPECT_TRUE(store.readHere.empty());
}

TEST_F(Loading, AFileThatTheFindReadsBeforeAnyWorkerStillHasWhatItNamesReadAhead) {
    NotingStore store;
    store.Add("Scenes/Start.scene", R"({"objects": [{"name": "a", "components": [
        {"type": "Probe", "settings": "Level1", "icon": "Picture"}]}]})");
    store.Add("Level1.asset", R"({"next": "Level2", "sound": "Sound"})");
    store.Add("Level2.asset", "{}");
    store.Add("Picture.txt", "binary");
    store.Add("Sound.txt", "binary too");
    // With every worker busy, the scene's own file is reached first by its find, as the first scene's often is.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Each task holds one worker until the promise is set. The test counts on the pool having no
    // more than 16 threads, or a free one could reach the scene before the find.
    for (int busy = 0; busy < 16; ++busy) ThreadPool::Queue([released] { released.wait(); });
    store.ReadAheadWithWhatItNames("Scenes/Start", typeid(SceneAsset));
    EXPECT_EQ(store.Find<SceneAsset>("Scenes/Start")->objects.Items().size(), 1);
    // Must come before the wait, as the pool cannot become idle while its tasks are held.
    release.set_value();
    ThreadPool::WaitUntilIdle();
    // The scene's own file is in neither list: the find took over the queued read and ran it on
    // the main thread, through the reader that notes only other threads. What the scene names was
    // still left to the workers.
    EXPECT_THAT(store.readElsewhere,
                testing::UnorderedElementsAre("Level1.asset", "Level2.asset", "Picture.txt", "Sound.txt"));
    EXPECT_EQ(store.Find<TextAsset>("Picture")->text, "binary");
    EXPECT_EQ(store.Find<TextAsset>("Sound")->text, "binary too");
    EXPECT_TRUE(store.readHere.empty());
}

TEST_F(Loading, AWalkDoesNotReadAgainAJsonFileThatAFindHasLoadedMeanwhile) {
    NotingStore store;
    store.Add("Scenes/Start.scene", R"({"objects": [{"name": "a", "components": [
        {"type": "Probe", "settings": "Level1", "other": "Level2"}]}]})");
    // "Level3" is named here and nowhere else, so it would be reached only by a walk that reads
    // this file.
    store.Add("Level1.template", R"({"name": "one", "tag": "Level3"})");
    store.Add("Level2.template", R"({"name": "two"})");
    store.Add("Level3.template", R"({"name": "three"})");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Holds the workers back, so that the find of "Level1" is sure to come before the walk has
    // read the scene that names it.
    for (int busy = 0; busy < 16; ++busy) ThreadPool::Queue([released] { released.wait(); });
    store.ReadAheadWithWhatItNames("Scenes/Start", typeid(SceneAsset));
    // Found before any worker has come to the scene, and so read here.
    EXPECT_EQ(store.Find<Template>("Level1")->root->name, "one");
    release.set_value();
    ThreadPool::WaitUntilIdle();
    EXPECT_EQ(store.Find<Template>("Level2")->root->name, "two");
    EXPECT_THAT(store.readHere, testing::ElementsAre("Level1.template"));
    EXPECT_THAT(store.readElsewhere, testing::UnorderedElementsAre("Scenes/Start.scene", "Level2.template"))
        << "the scene names the first, which was loaded by then, and so the third, which it names, is not reached";
}

/// Thousands of files, read by name as the shipped ones are.
class ManyFilesStore final : public AssetStore {
public:
    // Each number makes a text and a template of the same name. That name has 50 characters, so a
    // pair adds 2 * 50 + 13 = 113 to `names`, and 3000 pairs add 339000.
    explicit ManyFilesStore(int count) {
        for (int each = 0; each < count; ++each) {
            const std::string name = fmt::format("Games/A Game Of Many Files/Parts/Part number {:05}", each);
            AddFile(name + ".txt");
            AddFile(name + ".template");
            names += 2 * name.size() + std::string_view(".txt.template").size();
        }
        AddFile("Scenes/Start.scene");
    }

    std::size_t names = 0;
    std::vector<std::string> readElsewhere;  // under `mutex`
    std::mutex mutex;

private:
    std::optional<Bytes> Contents(const std::string& file) const {
        if (file == "Scenes/Start.scene")
            return ToBytes(R"({"objects": [{"name": "a", "components": [{"type": "Probe",
                "part": "@games/a game of many files/parts/part number 00042", "icon": "Games/A Game Of Many Files/Parts/Part number 01234"}]}]})");
        // Content is made up from the extension, so each listed file can be read without thousands
        // of texts taking up the heap that the test measures.
        return ToBytes(file.ends_with(".txt") ? "text" : R"({"name": "part"})");
    }
    std::optional<Bytes> ReadFile(const std::string& file) override { return Contents(file); }
    std::optional<std::uint64_t> FileSize(const std::string& file) const override { return Contents(file)->size(); }
    FileReader ReaderElsewhere() override {
        return [this](const std::string& file) {
            const std::scoped_lock lock(mutex);
            readElsewhere.push_back(file);
            return Contents(file);
        };
    }
};

TEST_F(Loading, WhatReadsAheadAmongThousandsOfFilesCostsLittleMoreThanTheirNames) {
    ManyFilesStore store(3000);
#ifndef HEAP_IS_THE_SANITIZERS
    // `uordblks` is the number of bytes in use on the heap. The walk in between names no file, so
    // the growth is that of the lookup tables alone. For 3000 pairs the limit is about a million
    // bytes.
    const std::size_t before = mallinfo2().uordblks;
    store.ReadAheadWithWhatItNames("Nothing", typeid(Asset));
    const std::size_t tables = mallinfo2().uordblks - before;
    EXPECT_LT(tables, 3 * store.names) << "the tables of what can be read ahead, for " << store.names
                                       << " bytes of names";
#endif
    store.ReadAheadWithWhatItNames("scenes/start", typeid(SceneAsset));
    ThreadPool::WaitUntilIdle();
    // The name with "@" can only be a template, so number 42 is read once. The plain name could be
    // either kind, so both files of number 1234 are read. Of the other thousands, none may be
    // touched.
    EXPECT_THAT(store.readElsewhere,
                testing::UnorderedElementsAre("Scenes/Start.scene",
                                              "Games/A Game Of Many Files/Parts/Part number 00042.template",
                                              "Games/A Game Of Many Files/Parts/Part number 01234.txt",
                                              "Games/A Game Of Many Files/Parts/Part number 01234.template"));
}

TEST_F(Loading, UnloadingUnusedAssetsFreesOnlyWhatNobodyHolds) {
    Resources::Provide("Unused.txt", "left");
    Resources::Provide("Used.txt", "kept");
    Resources::Provide("Edited.template", R"({"name": "edited", "components": [{"type": "Probe"}]})");
    // The shared pointer that `Load` gives is gone at the end of this statement, so from here on
    // only the store holds the text.
    const std::weak_ptr<TextAsset> unused = Resources::Load<TextAsset>("Unused");
    const std::shared_ptr<TextAsset> used = Resources::Load<TextAsset>("Used");
    // Nobody holds this template either, but its edit could not be got back from the file, so it
    // must survive the unloading.
    Resources::LoadTemplate("Edited")->GetComponent<Probe>()->number = 4;
    ASSERT_FALSE(unused.expired()) << "the store keeps what it loaded";

    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(Resources::Load<TextAsset>("Used"), used) << "what is still held is found again, not read twice";
    EXPECT_EQ(Resources::LoadTemplate("Edited")->GetComponent<Probe>()->number, 4) << "a template keeps its edits";
    EXPECT_EQ(Resources::Load<TextAsset>("Unused")->text, "left") << "and what went is read again when asked for";
}

TEST_F(Loading, ABinaryAssetOutlivesTheSceneBetweenButNotTheNextSceneThatLoadsWithoutIt) {
    Resources::Provide("Shared.txt", "both");
    Resources::Provide("Left.txt", "the first only");
    // Runs when the hub's probe is created, which is in the middle of loading the last scene. It
    // is the one request for "Shared" after the first scene.
    Probe::actions["hub.created"] = [](Probe&) { Resources::Load<TextAsset>("Shared"); };
    LoadScene("Game");
    const std::weak_ptr<TextAsset> shared = Resources::Load<TextAsset>("Shared");
    const std::weak_ptr<TextAsset> left = Resources::Load<TextAsset>("Left");
    // Asks for neither text, so both have now gone one load without being used.
    LoadScene("Between");
    EXPECT_FALSE(left.expired()) << "kept through the scene between, for the game played again";
    LoadScene("Hub", R"({"objects": [{"name": "hub", "components": [{"type": "Probe"}]}]})");
    // The second load in a row without a request for it, and nothing else holds it.
    EXPECT_TRUE(left.expired()) << "gone once a scene has loaded without it";
    EXPECT_FALSE(shared.expired()) << "what the load asked for is the same asset, not read again";
}

TEST_F(Loading, AFinishedScenesFileAndTemplatesGoButSettingsStayWithTheirEdits) {
    Types::Register<Tuning>();
    Resources::Provide("Piece.template", R"({"name": "piece", "components": [{"type": "Probe"}]})");
    Resources::Provide("Tune.asset", R"({"type": "Tuning", "speed": 4})");
    Resources::Provide("Scenes/Hub.scene", R"({"objects": [{"name": "hub"}]})");
    LoadScene("Game", R"({"objects": [{"name": "game"}]})");
    // Held weakly, whereas the hub's scene file below is held strongly, to compare what goes with
    // what stays under the same loads.
    const std::weak_ptr<SceneAsset> game = Resources::Find<SceneAsset>("Scenes/Game");
    const std::shared_ptr<SceneAsset> held = Resources::Find<SceneAsset>("Scenes/Hub");
    const std::weak_ptr<Template> piece = Resources::Find<Template>("Piece");
    // The file sets no number, so the 4 tells the edited template from one that is read anew,
    // which shows 0.
    Resources::LoadTemplate("Piece")->GetComponent<Probe>()->number = 4;
    Resources::Load<Tuning>("Tune")->speed = 9;
    ASSERT_FALSE(game.expired());

    LoadScene("Between");
    EXPECT_FALSE(game.expired()) << "kept through the scene between, for the game played again";
    EXPECT_EQ(Resources::LoadTemplate("Piece")->GetComponent<Probe>()->number, 4) << "a template keeps its edits";
    // Together with the hub's load this makes enough changes for the game's file and the template
    // to go; after the first one alone both were still there.
    LoadScene("Between");
    Scenes::Load("Hub");
    Step();
    EXPECT_TRUE(game.expired()) << "gone once a scene has loaded without it";
    EXPECT_TRUE(piece.expired()) << "and so is a template that nothing reaches";
    EXPECT_EQ(Resources::Find<SceneAsset>("Scenes/Hub"), held) << "what is still held is found again, not read twice";
    EXPECT_EQ(Resources::LoadTemplate("Piece")->GetComponent<Probe>()->number, 0)
        << "a template that went is read anew";
    // The file says 4, so a 9 means that the asset was never dropped and read again, unlike the
    // template above.
    EXPECT_EQ(Resources::Load<Tuning>("Tune")->speed, 9) << "settings stay with their edits";

    Scenes::Load("Game");
    Step();
    EXPECT_TRUE(SceneObject::Find("game")) << "the scene that went is read again when loaded";
}

// A settings asset with a handle into a template. The handle keeps nothing alive by itself, so the
// template can only stay because the store follows such fields.
struct Linking final : SettingsAsset {
    Ref<Transform> piece;

    static void Describe(Type<Linking>& type) { type.Field("piece", &Linking::piece); }
};

TEST_F(Loading, ATemplateStaysWhileAnythingReachesItAndIsFoundAgainWithItsEdits) {
    Types::Register<Linking>();
    // Six templates of the same shape, a root and a child with a probe on each, so they differ
    // only in how they are reached. "Alone" is reached by nothing and shows that the scene changes
    // do release templates.
    for (const char* name : {"Named", "Held", "Kept", "Copied", "Linked", "Alone"}) {
        Resources::Provide(fmt::format("{}.template", name),
                           fmt::format(R"({{"name": "{}", "components": [{{"type": "Probe"}}],
                                           "children": [{{"name": "part", "components": [{{"type": "Probe"}}]}}]}})",
                                       name));
    }
    // Each reaches its template only by a handle to one of its objects.
    Resources::Provide("Holder.template",
                       R"({"name": "holder", "components": [{"type": "Probe", "target": "@Named"}]})");
    Resources::Provide("Link.asset", R"({"type": "Linking", "piece": "@Linked:part"})");
    // The target is a child of the template, yet the whole template must stay, as the later path
    // "Kept/part" shows.
    LoadScene("Game",
              R"({"objects": [{"name": "keeper", "components": [{"type": "Probe", "target": "@Kept:part"}]}]})");
    KeepAcrossSceneLoads(SceneObject::Find("keeper"));
    std::shared_ptr<Template> holder = Resources::Find<Template>("Holder");
    const Ref<SceneObject> original = Resources::LoadTemplate("Copied");
    // The part now points at the root above it. A copy of the part alone has no counterpart for
    // that root, so its reference leads out of the copied tree and back to the template.
    original->transform->Find("part")->GetComponent<Probe>()->target = original->transform;
    // A copy of a part of a template still points at the rest of it.
    const Ref<SceneObject> copy = Instantiate(original->transform->Find("part")->sceneObject);
    KeepAcrossSceneLoads(copy);
    const std::shared_ptr<Template> kept = Resources::Find<Template>("Held");
    ASSERT_TRUE(Resources::Load<Linking>("Link")->piece);
    // Weak pointers, so that watching the templates does not keep them. The one named "Held" stays
    // because of `kept` above, and "Holder" because of `holder`.
    std::map<std::string, std::weak_ptr<Template>> templates;
    for (const char* name : {"Named", "Held", "Kept", "Copied", "Linked", "Alone", "Holder"}) {
        templates[name] = Resources::Find<Template>(name);
        // Marks each template. One that had been dropped and read again would show 0 here, so the
        // later checks for 7 prove that it is the same one.
        Resources::LoadTemplate(name)->GetComponent<Probe>()->number = 7;
    }

    // None of these scenes mentions a template, so only the holders set up above can keep one
    // through four changes.
    for (const char* scene : {"One", "Two", "Three", "Four"}) LoadScene(scene);
    EXPECT_TRUE(templates["Alone"].expired()) << "nothing reaches it";
    for (const char* name : {"Named", "Held", "Kept", "Copied", "Linked", "Holder"}) {
        EXPECT_FALSE(templates[name].expired()) << name;
        EXPECT_EQ(Resources::FindTemplate(name)->GetComponent<Probe>()->number, 7) << name << " keeps its edits";
    }
    EXPECT_EQ(holder->root->GetComponent<Probe>()->target, Resources::FindTemplate("Named")->transform)
        << "a template keeps the template that its field names";
    EXPECT_EQ(SceneObject::Find("keeper")->GetComponent<Probe>()->target->sceneObject->Path(), "Kept/part");
    EXPECT_EQ(copy->GetComponent<Probe>()->target, Resources::FindTemplate("Copied")->transform);
    EXPECT_EQ(Resources::Load<Linking>("Link")->piece, Resources::FindTemplate("Linked")->transform->Find("part"));

    // Once the last holder has let go, the two go together, and so do those of copies and objects destroyed.
    holder.reset();
    // With `holder` let go, "Holder" and the "Named" it points to lose their last hold. Destroying
    // the copy and the keeper does the same for "Copied" and "Kept".
    Destroy(copy);
    Destroy(SceneObject::Find("keeper"));
    // Another four changes, as many as it took for "Alone" to go. "Held" and "Linked" go through
    // the same ones and must still be there.
    for (const char* scene : {"Five", "Six", "Seven", "Eight"}) LoadScene(scene);
    for (const char* name : {"Named", "Holder", "Kept", "Copied"}) EXPECT_TRUE(templates[name].expired()) << name;
    EXPECT_FALSE(templates["Held"].expired()) << "held by code";
    EXPECT_FALSE(templates["Linked"].expired()) << "named by settings, which stay for the run";
}

}  // namespace
}  // namespace Engine
