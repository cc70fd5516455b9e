/*
 * Checks the script core of both player generations: how text becomes a tree of entries, how
 * objects are found by path, and how lines, blocks, threads and macros run. Four small probe
 * commands are registered for each generation, and "note" writes to one shared list, so the order
 * of that list shows which lines ran and when. The fixture empties the list before each test;
 * within a test it keeps growing over several runs. A good part of the tests start no script and
 * call the parsing, path, filter and number helpers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/math/random.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/scene/layers.h"
#include "engine/services/local/settings.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/core/numbers.h"
#include "toolkit/scenario/objects/scene_object_extensions.h"
#include "toolkit/scenario/tests/support/script_test.h"

namespace Zelk::ToolKit::Scenario {
namespace {

namespace Older = Modules::ToolKit::Scenario;
using Zelk::ToolKit::DebugGUI;

// One list for the probes of both generations. It outlives a single test, which is why the fixture
// has to clear it.
std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}

/// "note WORDS": writes its words down and finishes.
template <class G>
class NoteStage final : public Core::Stage<G> {
public:
    static std::shared_ptr<Core::Stage<G>> Create(Core::Stage<G>* parent, ScenarioEntry* source) {
        return Core::Stage<G>::template Make<NoteStage>(parent, source);
    }
    // The stage finishes within Init, so a row of notes runs through in one tick without waiting
    // for an Update.
    void Init(const std::string&, const Args& args) override {
        std::string text;
        for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
        Notes().push_back(text);
        this->IsFinished = true;
    }
};

/// "hold N": waits N ticks after its own.
template <class G>
class HoldStage final : public Core::Stage<G> {
public:
    static std::shared_ptr<Core::Stage<G>> Create(Core::Stage<G>* parent, ScenarioEntry* source) {
        return Core::Stage<G>::template Make<HoldStage>(parent, source);
    }
    // Without a number the stage holds for one tick.
    void Init(const std::string&, const Args& args) override { ticks_ = this->IntArgAt(&args, 0, 1); }
    void Update() override {
        // The count is tested before it is lowered: "hold 2" sees 2, 1 and 0 and finishes on its
        // third Update. Even "hold 0" needs one Update, so it gives up control once, which several
        // scripts below rely on.
        if (ticks_-- <= 0) this->IsFinished = true;
    }

private:
    int ticks_ = 0;
};

/// "who": writes down the name of the line's scene object, or "none".
template <class G>
class WhoStage final : public Core::Stage<G> {
public:
    static std::shared_ptr<Core::Stage<G>> Create(Core::Stage<G>* parent, ScenarioEntry* source) {
        return Core::Stage<G>::template Make<WhoStage>(parent, source);
    }
    // A line without an object still writes a word, so a missing object can be told from a line
    // that did not run.
    void Init(const std::string&, const Args&) override {
        const Ref<SceneObject> object = this->template MainObject<SceneObject>();
        Notes().push_back(object ? object->name : "none");
        this->IsFinished = true;
    }
};

/// "fail": throws.
template <class G>
class FailStage final : public Core::Stage<G> {
public:
    static std::shared_ptr<Core::Stage<G>> Create(Core::Stage<G>* parent, ScenarioEntry* source) {
        return Core::Stage<G>::template Make<FailStage>(parent, source);
    }
    // The error leaves Init, so it is raised while the line is being started and no Update of this
    // stage is needed.
    void Init(const std::string&, const Args&) override { throw ScriptError("failed on purpose"); }
};

// The flag is a static of the template, so each generation has its own and registers its probes
// once, however many tests build the fixture.
template <class G>
void RegisterProbes() {
    static bool done = false;
    if (std::exchange(done, true)) return;
    Core::ScenarioStages<G>::template Register<NoteStage<G>>({{"note"}});
    Core::ScenarioStages<G>::template Register<HoldStage<G>>({{"hold"}});
    Core::ScenarioStages<G>::template Register<FailStage<G>>({{"fail"}});
    Core::ScenarioStages<G>::template Register<WhoStage<G>>({{"who"}});
}

class ScenarioCoreTest : public ScriptTest {
protected:
    // Both generations are registered because some tests run the same script on each and compare
    // the results.
    ScenarioCoreTest() {
        RegisterProbes<NewerGeneration>();
        RegisterProbes<OlderGeneration>();
        Notes().clear();
    }
    /// Runs the script on a newer player and gives what it noted.
    std::vector<std::string> Run(const std::vector<std::string>& lines, int frames = 10) {
        // The result holds everything noted since the test began and not just this run's notes,
        // because nothing is cleared here.
        Play<ScenarioPlayer>(lines);
        Step(frames);
        return Notes();
    }
};

using Notes_ = std::vector<std::string>;

// Blank lines leave no entry but still count as lines: "c" is the second child of "a" and keeps
// its index of 3. "g", one column deeper than "f", becomes the child of "f" and not of "d".
TEST_F(ScenarioCoreTest, LinesBecomeATreeByIndentation) {
    const auto source = Source({"a", "", "  b", " c", "\t", "d", "  e", "  f", "   g"});
    const Ref<ScenarioPlayer> player = SceneObject::Create("P")->AddComponent<ScenarioPlayer>();
    player->SourceCode = source;
    ScenarioEntry root;
    player->ParseSourceCode(root);
    ASSERT_EQ(root.SubentriesCount(), 2);
    const ScenarioEntry& a = root.Subentries[0];
    ASSERT_EQ(a.SubentriesCount(), 2);  // "b" at 2, then "c" at 1 under the nearest shallower line
    EXPECT_EQ(a.Subentries[0].ValueData, "b");
    EXPECT_EQ(a.Subentries[1].ValueData, "c");
    EXPECT_EQ(a.Subentries[1].Line, 3);
    const ScenarioEntry& d = root.Subentries[1];
    ASSERT_EQ(d.SubentriesCount(), 2);
    EXPECT_EQ(d.Subentries[1].Subentries.at(0).ValueData, "g");
}

// The field is cut out of the text and nothing else is tidied: "touch" keeps the blanks from both
// sides of it. A line that is only a field becomes an entry with empty text and an object.
TEST_F(ScenarioCoreTest, ObjectFieldsNameTheTable) {
    const Ref<SceneObject> host = SceneObject::Create("Host");
    const Ref<SceneObject> child = SceneObject::Create("Child", host->transform);
    auto source = Source({"\x03&object=0\x02", "touch \x03&object=7\x02 x", "go \x03&object=0\x02"});
    // The literal is split because the C of "Child" is a hexadecimal digit and would be read as
    // part of the escape before it.
    source->Objects.patches = {
        std::string("0\xE2\x98\xBA"
                    "Child")};
    const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
    player->SourceCode = source;
    ScenarioEntry root;
    player->ParseSourceCode(root);
    ASSERT_EQ(root.SubentriesCount(), 3);
    EXPECT_EQ(root.Subentries[0].ValueData, "");
    EXPECT_EQ(root.Subentries[0].ObjectData, child);
    EXPECT_EQ(root.Subentries[1].ValueData, "touch  x");  // out of the table: no object, still a line
    EXPECT_FALSE(root.Subentries[1].ObjectData);
    EXPECT_EQ(root.Subentries[2].ObjectData, child);
}

TEST_F(ScenarioCoreTest, MarkedSlotsIndexTheAssets) {
    SerializableObjectArray table;
    // Slot 0 points to the asset with index 2, counted from 0. Slot 1 has no number after its
    // first character and slot 2 holds nothing at all; both read as no object.
    table.patches = {std::string(SerializableObjectArray::AssetMarkChar) + "2", std::string("\xE2\x99\xA5x"),
                     std::nullopt};
    table.objects = {std::make_shared<Asset>(), std::make_shared<Asset>()};
    EXPECT_FALSE(table.Item(0, {})) << "two assets have no third";
    table.objects.push_back(std::make_shared<Asset>());
    EXPECT_EQ(table.Item(0, {}).Get(), table.objects[2].get());
    EXPECT_FALSE(table.Item(1, {}));
    EXPECT_FALSE(table.Item(2, {}));
    const Ref<SceneObject> root = SceneObject::Create("Root");
    // Insert appends a slot, which becomes number 3 and is then overwritten by the two calls of
    // SetItem.
    table.Insert(root);
    table.SetItem(3, root, Object(root.Get()));
    EXPECT_EQ(table.patches[3], "") << "the root itself is the empty path";
    table.SetItem(3, root, Object(table.objects[0].get()));
    EXPECT_FALSE(table.patches[3]) << "assets enter only through stored data";
}

// A path is the number of steps up from the base, a mark, and the way down by names. From Panel to
// Arm it is one step up to Scene and then "Hero/Arm"; from Hand to Arm it is one step up with
// nothing after the mark. The empty path is the base itself, while a missing path or base gives no
// result.
TEST_F(ScenarioCoreTest, RelativePathsLeadBackToTheirObjects) {
    using namespace SceneObjectExtensions;
    const Ref<SceneObject> scene = SceneObject::Create("Scene");
    const Ref<SceneObject> hero = SceneObject::Create("Hero", scene->transform);
    const Ref<SceneObject> arm = SceneObject::Create("Arm", hero->transform);
    const Ref<SceneObject> hand = SceneObject::Create("Hand", arm->transform);
    const Ref<SceneObject> panel = SceneObject::Create("Panel", scene->transform);
    const Ref<SceneObject> sleeper = SceneObject::Create("Sleeper");
    // Switched off so that the search by name further down has to look at inactive objects too.
    sleeper->SetActive(false);
    EXPECT_EQ(GeneratePath(arm, panel), "1\xE2\x98\xBAHero/Arm");
    EXPECT_EQ(RestorePath(panel, "1\xE2\x98\xBAHero/Arm"), arm);
    EXPECT_EQ(GeneratePath(hand, arm), "0\xE2\x98\xBAHand");
    EXPECT_EQ(GeneratePath(arm, hand), "1\xE2\x98\xBA");
    EXPECT_EQ(RestorePath(hand, "1\xE2\x98\xBA"), arm);
    EXPECT_EQ(GeneratePath(arm, arm), "");
    EXPECT_EQ(RestorePath(arm, ""), arm);
    EXPECT_FALSE(RestorePath(arm, std::nullopt));
    EXPECT_FALSE(GeneratePath(arm, {}));
    // A path without the mark: below the root, then anywhere by path, then by name among inactive objects too.
    EXPECT_EQ(RestorePath(hero, "Arm/Hand"), hand);
    EXPECT_EQ(RestorePath(panel, "Scene/Hero"), hero);
    EXPECT_EQ(RestorePath(panel, "Sleeper"), sleeper);
    EXPECT_FALSE(RestorePath(panel, "Nobody"));
}

TEST_F(ScenarioCoreTest, GroupsPassTheChildrenThatTheirFilterLets) {
    const Ref<SceneObject> root = SceneObject::Create("Root");
    const Ref<SceneObjectGroup> group = root->AddComponent<SceneObjectGroup>();
    for (const char* name : {"Btn1", "Btn12", "MyBtn1"}) SceneObject::Create(name, root->transform);
    const Ref<SceneObject> arm = SceneObject::Create("Arm", root->transform);
    SceneObject::Create("Hand", arm->transform);
    // One child differs by layer and another by tag, so each kind of filter leaves a different set
    // of names.
    root->transform->Find("Btn12")->sceneObject->layer = Layers::kWater;
    root->transform->Find("MyBtn1")->sceneObject->tag = "Player";
    struct Case {
        std::string name, tag;
        int layers;
        bool children, inverse, regex, path;
        std::string members;
    };
    const int all = Layers::kAllMask;
    // A plain name must match in full: "Btn1" lets through neither "Btn12" nor "MyBtn1", and it
    // takes the expression to get both numbered buttons. "Hand" is no direct child and appears
    // only when children are included. The inverse turns the tag filter round, and the last case
    // loses "Btn12", which is on the water layer.
    for (const Case& c : std::vector<Case>{
             {"", "", all, false, false, false, false, "Btn1 Btn12 MyBtn1 Arm"},
             {"", "", all, true, false, false, false, "Btn1 Btn12 MyBtn1 Arm Hand"},
             {"Btn1", "", all, false, false, false, false, "Btn1"},
             {"^Btn\\d+$", "", all, false, false, true, false, "Btn1 Btn12"},
             {"Arm/Hand", "", all, true, false, false, true, "Hand"},
             {"", "Player", all, false, false, false, false, "MyBtn1"},
             {"", "Player", all, false, true, false, false, "Btn1 Btn12 Arm"},
             {"", "", Layers::Bit(Layers::kDefault), false, false, false, false, "Btn1 MyBtn1 Arm"},
         }) {
        // Every filter field is set in each round, so nothing carries over from the case before.
        group->FilterName = c.name;
        group->FilterTag = c.tag;
        group->FilterLayers = c.layers;
        group->FilterChildren = c.children;
        group->FilterInverse = c.inverse;
        group->FilterRegex = c.regex;
        group->FilterPath = c.path;
        std::vector<std::string> names;
        for (const Ref<Transform>& member : group->FilteredChildren()) names.push_back(member->sceneObject->name);
        EXPECT_EQ(Text::Join(" ", names), c.members) << c.name << " " << c.tag;
    }
}

// Text is cut into the characters a reader sees, while a field stays one element from its opening
// to its end mark. If a second end mark follows, the element reaches up to that one. An opening
// mark without an end stands alone.
TEST_F(ScenarioCoreTest, ElementsAndFields) {
    EXPECT_EQ(TextWithFields::ParseElements("a\x03&object=5\x02 b"), (Notes_{"a", "\x03&object=5\x02", " ", "b"}));
    EXPECT_EQ(TextWithFields::ParseElements("\x03"
                                            "a\x02"
                                            "b\x02"),
              (Notes_{"\x03"
                      "a\x02"
                      "b\x02"}));
    EXPECT_EQ(TextWithFields::ParseElements("x\x03y"), (Notes_{"x", "\x03", "y"}));
    // An "e" with a combining accent is one element although it is two code points, and a
    // four-byte emoji is one too. Cutting by bytes or code points would break them.
    EXPECT_EQ(TextWithFields::ParseElements("e\xCC\x81\xF0\x9F\x98\x80"), (Notes_{"e\xCC\x81", "\xF0\x9F\x98\x80"}));
    std::string field = "\x03&object=5\x02";
    EXPECT_TRUE(TextWithFields::IsTag(field, TextWithFields::TagObject));
    // Returns the tag and leaves just the data in the argument: "5" for slot 5. Text without a tag
    // gives no result and stays unchanged.
    EXPECT_EQ(TextWithFields::TagAndData(field), "&object=");
    EXPECT_EQ(field, "5");
    std::string plain = "\x03nothing\x02";
    EXPECT_FALSE(TextWithFields::TagAndData(plain));
    EXPECT_EQ(plain, "\x03nothing\x02");
    EXPECT_FALSE(TextWithFields::IsMeta("\x03"));
    // The mark counts only at the start of a line, after blanks: "a//" is no comment. A leading
    // quote or tilde marks one as well, while a line that is blank or empty does not count.
    for (const auto& [text, comment] : std::vector<std::pair<std::string, bool>>{
             {"\t\t// word", true}, {"  ", false}, {"a//", false}, {"\"quoted", true}, {"", false}, {"~x", true}}) {
        EXPECT_EQ(StringExtensions::IsScenarioComment(text), comment) << text;
    }
}

TEST_F(ScenarioCoreTest, ExportIsTabSeparated) {
    ScenarioEntry root;
    root.Add(std::string("a"));
    root.Subentries[0].Add(std::string("b \"x\""));
    root.Add(std::string("c"));
    // Rows start with three tabs and one more for each level. Text that holds a quote is put in
    // quotes with its own quotes doubled, as spreadsheets expect.
    EXPECT_EQ(root.ToText(true), "\t\t\ta\n\t\t\t\t\"b \"\"x\"\"\"\n\t\t\tc");
    // The first entry cannot go up nor the last one down; both calls leave the order alone.
    root.MoveUp(0);
    root.MoveDown(1);
    EXPECT_EQ(root.Subentries[0].ValueData, "a");
    const Ref<SceneObject> child = SceneObject::Create("Child", SceneObject::Create("Root")->transform);
    const std::string columns = ScenarioEntry(Object(child.Get())).ObjDataToText();
    EXPECT_TRUE(columns.starts_with("SceneObject#")) << columns;
    EXPECT_TRUE(columns.ends_with("\tRoot/\tChild")) << columns;
}

// Without an asset the getters give defaults and the setters drop their value: the caret set to 3
// still reads 0. With an asset, Lines refers to the asset's own list, but Code returns a copy, so
// a change to it counts only once it is passed to SetCode.
TEST_F(ScenarioCoreTest, TheViewForwardsToItsAssetOrAnswersWithDefaults) {
    TextWithFields view;
    EXPECT_EQ(view.DisplayedLinesCount(), 0);
    ASSERT_EQ(view.Lines().size(), 1u);
    EXPECT_FALSE(view.Lines()[0]);
    EXPECT_TRUE(view.Code().empty());
    EXPECT_FALSE(view.Objects());
    view.SetCaretL(3);
    view.SetToggles({true});
    EXPECT_EQ(view.CaretL(), 0);
    EXPECT_TRUE(view.Toggles().empty());
    view.textWithFieldsInstance = Source({"a"});
    EXPECT_EQ(view.DisplayedLinesCount(), 30);
    view.Lines().emplace_back("b");
    EXPECT_EQ(view.textWithFieldsInstance->Lines.size(), 2u) << "the asset's own lines";
    std::vector<std::optional<std::string>> code = view.Code();
    code.emplace_back("c");
    EXPECT_EQ(view.textWithFieldsInstance->Lines.size(), 2u) << "a copy";
    view.SetCode(code);
    EXPECT_EQ(view.textWithFieldsInstance->Lines.size(), 3u);
    view.SetToggles({true});
    view.SetCaretL(3);
    EXPECT_EQ(view.textWithFieldsInstance->Toggles, std::vector<bool>{true});
    EXPECT_EQ(view.CaretL(), 3);
    EXPECT_EQ(view.Objects(), &view.textWithFieldsInstance->Objects);
}

TEST_F(ScenarioCoreTest, RunsToTheFirstWaitInsideTheStartingCall) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"note one", "hold 2", "note two"});
    EXPECT_EQ(Notes(), Notes_{"one"});
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->ActiveLine(), 1);
    Step(3);
    EXPECT_EQ(Notes(), (Notes_{"one", "two"}));
    Step();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ScenarioCoreTest, StartAndStopTellTheirListeners) {
    const Ref<ScenarioPlayer> player = SceneObject::Create("P")->AddComponent<ScenarioPlayer>();
    player->InitOnStart = false;
    int started = 0;
    int finished = 0;
    player->OnScenarioStart.Add(Owner::RunLong(),
                                [&started](Ref<Core::ScenarioPlayer<NewerGeneration>>) { ++started; });
    player->OnScenarioFinish.Add(Owner::RunLong(),
                                 [&finished](Ref<Core::ScenarioPlayer<NewerGeneration>>) { ++finished; });
    EXPECT_EQ(player->Runner.Scenario, player);
    // No source has been set yet. This call counts as a start for the listeners but leaves nothing
    // playing, so the stop that follows has nothing to do and returns false.
    EXPECT_TRUE(player->TryStart()) << "without a source nothing starts, and yet the start is told";
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->TryStop());
    // Both threads hold for 100 ticks, far longer than the test runs, so only the stop can end
    // them.
    player->SourceCode = Source({"nested thread=bg", "  hold 100", "hold 100", "note never"});
    EXPECT_TRUE(player->TryStart());
    // A start is refused while the player is playing, and the listeners are not told, so the count
    // stays at 2.
    EXPECT_FALSE(player->TryStart());
    EXPECT_EQ(started, 2);
    Step();
    EXPECT_EQ(player->Threads.size(), 2u);
    EXPECT_TRUE(player->TryStop());
    EXPECT_TRUE(player->IsPlaying()) << "the threads end at their next tick";
    Step();
    EXPECT_FALSE(player->IsPlaying());
    // The finish is told once for the whole player and not once for each of its two threads. The
    // earlier start without a source did not cause one either.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Notes(), Notes_{});
}

TEST_F(ScenarioCoreTest, TheTraceIsWrittenInDevelopmentBuildsOnly) {
    // Takes the player as auto because the two generations have different player types.
    const auto trace = [](auto player, const std::string& word) {
        player->InitOnStart = false;
        player->PrintTrace = true;
        player->SourceCode = Source({"note " + word});
        player->Initialize();
    };
    trace(SceneObject::Create("Quiet")->AddComponent<ScenarioPlayer>(), "quiet");
    EXPECT_FALSE(Logged("note quiet"));
    Services::LocalSettings::Current().device.debugBuild = true;
    trace(SceneObject::Create("Loud")->AddComponent<ScenarioPlayer>(), "loud");
    EXPECT_TRUE(Logged(": note loud")) << "after the time of day";
    Services::LocalSettings::Current().device.debugBuild = false;
    // Cleared first, so the name found afterwards can only come from the older player's trace.
    DebugGUI::LogTag.clear();
    trace(SceneObject::Create("Drawer")->AddComponent<Older::ScenarioPlayer>(), "older");
    EXPECT_EQ(DebugGUI::LogTag, "Drawer") << "the older overlay's tag follows the trace in every build";
    EXPECT_FALSE(Logged("note older"));
}

// A value that can be calculated is stored as a number, so "05" becomes 5 and 10 / 4 becomes 2.5,
// while other text stays as it is. ":==" stores the rest of the line untouched, with its leading
// blank. A "$" keeps the variable in its thread, where the static getter cannot see it.
TEST_F(ScenarioCoreTest, VariablesAndAssignments) {
    Run({"[n] := 2 * 3 + 1", "[z] := 05", "[q] := 10 / 4", "[s] := hello world", "[t] :== a + b", "[u]$ := 9",
         "note [n] [z] [q] [s] [u]"});
    EXPECT_EQ(Notes(), Notes_{"7 5 2.5 hello world 9"});
    EXPECT_EQ(ScenarioPlayer::GetVar("t"), " a + b");
    EXPECT_EQ(ScenarioPlayer::GetVar("u", "none"), "none");  // thread-local
    ScenarioPlayer::SetFloatVar("f", 1.5f);
    EXPECT_EQ(ScenarioPlayer::GetVar("f"), "1.5");
    // "1.5" is not cut down to 1: a text that is no whole number gives the default.
    EXPECT_EQ(ScenarioPlayer::GetIntVar("f", -1), -1);
    EXPECT_EQ(Older::ScenarioPlayer::GetVar("n", "apart"), "apart");  // the generations share nothing
    Run({"macro shared", "  note newer"});
    Play<Older::ScenarioPlayer>({"shared"});
    EXPECT_TRUE(Logged("Command not found: shared")) << "nor macros";
}

// Body is created first and has an arm/hand of its own, so a search that went down branch by
// branch would find that one. Going level by level finds the hand below Host's own arm before it.
TEST_F(ScenarioCoreTest, AnObjectAssignmentFindsTheNearestDescendantOnItsPath) {
    const Ref<SceneObject> host = SceneObject::Create("Host");
    const Ref<SceneObject> body = SceneObject::Create("Body", host->transform);
    const Ref<SceneObject> deep = SceneObject::Create("hand", SceneObject::Create("arm", body->transform)->transform);
    const Ref<SceneObject> near = SceneObject::Create("hand", SceneObject::Create("arm", host->transform)->transform);
    const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
    player->InitOnStart = false;
    player->SourceCode =
        Source({"{hand} := arm/hand \x03&object=0\x02", "{none} := leg \x03&object=0\x02", "{plain} := arm/hand"});
    // The empty path stands for the player's own object, so the search starts at Host.
    player->SourceCode->Objects.patches = {std::string()};
    player->TryStart();
    EXPECT_EQ(ScenarioPlayer::GetObjVar("hand"), near) << "breadth first";
    EXPECT_NE(ScenarioPlayer::GetObjVar("hand"), deep);
    EXPECT_TRUE(ScenarioPlayer::GlobalObjVars().contains("{none}"));
    EXPECT_FALSE(ScenarioPlayer::GetObjVar("none")) << "a path that finds nothing stores none";
    EXPECT_TRUE(ScenarioPlayer::GlobalObjVars().contains("{plain}"));
    EXPECT_FALSE(ScenarioPlayer::GetObjVar("plain")) << "a line without an object stores its none as it is";
}

// The bounds of a range may come in either order and both belong to it: "5:2" gives 2 to 5, drawn
// fifty times because each result is random. A range with a bad first bound gives nothing, one
// with a bad second bound gives the first.
TEST_F(ScenarioCoreTest, NumbersAndRanges) {
    for (int i = 0; i < 50; ++i) {
        const int value = Numbers::ParseInt("5:2").value();
        EXPECT_GE(value, 2);
        EXPECT_LE(value, 5);
    }
    EXPECT_FALSE(Numbers::ParseInt("x:5"));
    EXPECT_EQ(Numbers::ParseInt("3:x"), 3);
    EXPECT_EQ(Numbers::ParseFloat("1.5"), 1.5f);
    EXPECT_FALSE(Numbers::ParseFloat("1,5"));
    EXPECT_FALSE(Numbers::ParseFloat("nan"));
    const Args args{"L=3", "L=4", "x", "loop"};
    // The first match wins, so "L" gives 3 and not 4. A key must match in full: "Lo" does not find
    // "loop" and the default comes back.
    EXPECT_EQ(Stage::FindArg(&args, "L"), "3");
    EXPECT_EQ(Stage::FindArg(&args, "Lo", "d"), "d");
    EXPECT_TRUE(Stage::ArgsContain(&args, "loop", 1));
    const Args one{"loop"};
    // The last argument is the index the search starts from, so a word at index 0 is passed over.
    EXPECT_FALSE(Stage::ArgsContain(&one, "loop", 1));
}

// "=" compares numbers, so 1.0 equals 1, while "==" compares the texts, which differ. An undefined
// variable is no number and is not greater than 3. An unknown operator makes the condition false,
// and the script goes on.
TEST_F(ScenarioCoreTest, Conditions) {
    ScenarioPlayer::SetVar("n", "5");
    Run({"if [n] > 3", "  note big", "if [undefined] > 3", "  note never", "if 1.0 = 1", "  note equal", "if 1.0 == 1",
         "  note never", "if yes == yes", "  note text", "if 1 ? 2", "  note never"});
    EXPECT_EQ(Notes(), (Notes_{"big", "equal", "text"}));
}

// A count of 0 still gives one pass, and -1 repeats until a marker ends it. ">" leaves the block,
// so "forever" is noted once. "<" goes on to the next pass; it belongs to the "nested" around it
// and not to the "if", so "skip" comes twice and the line below is not reached.
TEST_F(ScenarioCoreTest, LoopsAndExitMarkers) {
    Run({"nested 3", "  note pass", "nested 0", "  note zero", "nested -1", "  note forever", "  hold 0 >", "nested 2",
         "  if 1", "    note skip <", "  note unreached", "note end"},
        20);
    EXPECT_EQ(Notes(), (Notes_{"pass", "pass", "pass", "zero", "forever", "skip", "skip", "end"}));
}

// "^" ends the whole thread and not just the block it stands in, so the line after the block does
// not run.
TEST_F(ScenarioCoreTest, ReturnMarkerStopsTheThread) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"nested", "  note a ^", "note b"});
    Step();
    EXPECT_EQ(Notes(), Notes_{"a"});
    EXPECT_FALSE(player->IsPlaying());
}

// The new thread stops at its hold, and the root goes on without waiting for it. The tag is the
// player's tag with the thread's name in brackets.
TEST_F(ScenarioCoreTest, ThreadsRunBesideTheRoot) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"nested thread=bg", "  hold 1", "  note bg", "note root"});
    EXPECT_EQ(Notes(), Notes_{"root"});  // the line after the thread runs in the same tick
    EXPECT_EQ(player->Threads.size(), 2u);
    EXPECT_EQ(player->Threads[1]->Tag, "Player (bg)");
    Step(3);
    EXPECT_EQ(Notes(), (Notes_{"root", "bg"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ScenarioCoreTest, GotoSkipsToItsLabel) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>(
        {"hold 1", "note skipped", "if 1", "  note skipped", "nested", "  lbl note found", "note after"});
    // Set while the script waits at "hold 1". From there lines are skipped until one begins with
    // the label. The search goes into blocks, and the rest of the label's line then runs as a
    // command.
    player->Threads.front()->SetGoto("lbl", false);
    Step(2);
    EXPECT_EQ(Notes(), (Notes_{"found", "after"}));
}

// Brackets are removed innermost first and only once: in "(x (y) z)" the "(y)" goes and the outer
// pair stays. The words come out one blank apart because "note" joins its arguments itself.
TEST_F(ScenarioCoreTest, BracketCommentsGoOnlyWhenAsked) {
    const auto run = [](bool comments) {
        const Ref<ScenarioPlayer> player = SceneObject::Create("P")->AddComponent<ScenarioPlayer>();
        player->InitOnStart = false;
        player->UseBracketComments = comments;
        player->SourceCode = Source({"note a (aside) b", "note (x (y) z)"});
        player->TryStart();
    };
    run(true);
    run(false);
    EXPECT_EQ(Notes(), (Notes_{"a b", "(x z)", "a (aside) b", "(x (y) z)"}));
}

// Reaching the definition runs nothing. The first call uses the default of 2, and the second puts
// 5 in its place.
TEST_F(ScenarioCoreTest, MacrosTakeParameters) {
    Run({"macro blink [times]=2", "  note blink [times]", "blink", "blink 5"});
    EXPECT_EQ(Notes(), (Notes_{"blink 2", "blink 5"}));
}

TEST_F(ScenarioCoreTest, AMacroCallNamesItsObjectsAndHidesTheCallersVariables) {
    const Ref<SceneObject> host = SceneObject::Create("Host");
    SceneObject::Create("A", host->transform);
    SceneObject::Create("B", host->transform);
    const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
    player->InitOnStart = false;
    // The object on the call's own line is "{}" inside the macro, and the one on the indented line
    // goes by the word before it, "target". The caller's thread variable cannot be seen inside, so
    // "[mine]" stays as written there, yet it is intact after the call.
    player->SourceCode = Source({"macro hit", "  who {}", "  who target", "  note [mine]", "[mine]$ := caller",
                                 "hit \x03&object=0\x02", "  target\x03&object=1\x02", "note [mine]"});
    player->SourceCode->Objects.patches = {std::string("0\xE2\x98\xBA"
                                                       "A"),
                                           std::string("0\xE2\x98\xBA"
                                                       "B")};
    player->TryStart();
    EXPECT_EQ(Notes(), (Notes_{"A", "B", "[mine]", "caller"}));
}

// Both players hold a value of none for "{x}" while the line also carries object A. The newer one
// uses the none; the older one falls back to the line's object. "{y}" holds a real object, and
// there the two agree.
TEST_F(ScenarioCoreTest, APlayersOwnObjectsOfNoneDifferByGeneration) {
    const auto who = [](auto player) {
        SceneObject::Create("A", player->transform);
        player->InitOnStart = false;
        player->SourceCode = Source({"who {x} \x03&object=0\x02", "who {y}"});
        player->SourceCode->Objects.patches = {
            std::string("0\xE2\x98\xBA"
                        "A")};
        player->LocalObjectValues.Add("{x}", Object());
        player->LocalObjectValues.Add("{y}", Object(player->sceneObject.Get()));
        player->Initialize();
    };
    who(SceneObject::Create("Newer")->AddComponent<ScenarioPlayer>());
    EXPECT_EQ(Notes(), (Notes_{"none", "Newer"})) << "the newer one takes none as it stands";
    // The list would otherwise still hold the newer player's two notes.
    Notes().clear();
    who(SceneObject::Create("Older")->AddComponent<Older::ScenarioPlayer>());
    EXPECT_EQ(Notes(), (Notes_{"A", "Older"})) << "the older one passes over none";
}

TEST_F(ScenarioCoreTest, ATreeBesideThePlayerRunsInsteadOfTheText) {
    const Ref<SceneObject> host = SceneObject::Create("Host");
    const Ref<Scenario> tree = host->AddComponent<Scenario>();
    tree->RootEntry.emplace();
    tree->RootEntry->Add(std::string("note tree"));
    const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
    player->InitOnStart = false;
    player->SourceCode = Source({"note text"});
    player->TryStart();
    // Lets the first run finish, since a start is refused while the player is playing. UseText
    // then makes the next start prefer the text to the tree.
    Step();
    player->UseText = true;
    player->TryStart();
    EXPECT_EQ(Notes(), (Notes_{"tree", "text"}));
}

TEST_F(ScenarioCoreTest, EachThreadReportsItsLine) {
    const Ref<ScenarioPlayer> player =
        Play<ScenarioPlayer>({"nested thread=bg", "  note in", "  nested", "    hold 5", "hold 5"});
    Step();
    EXPECT_EQ(player->ActiveLines(), (std::vector<int>{4, 3}));
    EXPECT_EQ(player->ActiveLine(), 4);
}

// Command names are compared by case, so "Nested" is unknown; it is logged and the script goes on.
// A comment line is neither logged nor run.
TEST_F(ScenarioCoreTest, UnknownCommandsAreLoggedAndSkipped) {
    Run({"Nested", "// a comment", "note after"});
    EXPECT_TRUE(Logged("Command not found: Nested"));
    EXPECT_EQ(Notes(), Notes_{"after"});
    const Ref<ScenarioPlayer> player = SceneObject::Create("P")->AddComponent<ScenarioPlayer>();
    player->SourceCode = Source({"note fine", "bogus line", "  // comment"});
    // Finds the unknown command without playing the script, and the indented comment is no error.
    player->CheckErrors(true);
    EXPECT_EQ(player->ErrorsLines(), std::vector<int>{1});
}

// "hold 0" moves the failure out of the starting call, when the other thread is already waiting.
// Eight steps are enough for its "hold 5", as the older player shows by noting "bg", so the empty
// list of the newer one means that the thread was stopped.
TEST_F(ScenarioCoreTest, AnErrorEndsItsThreadOrAllThreads) {
    const Ref<ScenarioPlayer> newer =
        Play<ScenarioPlayer>({"nested thread=bg", "  hold 5", "  note bg", "hold 0", "fail"});
    Step(8);
    EXPECT_FALSE(newer->IsPlaying());
    EXPECT_EQ(Notes(), Notes_{});  // the other thread was stopped too
    const Ref<Older::ScenarioPlayer> older =
        Play<Older::ScenarioPlayer>({"nested thread=bg", "  hold 5", "  note bg", "hold 0", "fail"});
    Step(8);
    EXPECT_FALSE(older->IsPlaying());
    EXPECT_EQ(Notes(), Notes_{"bg"});  // only the failing thread ended
    EXPECT_TRUE(Logged("Player: Line: 4, failed on purpose"));
    Play<ScenarioPlayer>({"nested", "  nested", "    hold 0", "    fail"}, "Deep");
    Step();
    EXPECT_TRUE(Logged("Deep: Line: 3, failed on purpose")) << "the innermost line, named once";
}

// Blank lines give no entries, and such a script still ends and tells its listeners once. An "if"
// or "nested" with no lines below it must not hold up the line that follows.
TEST_F(ScenarioCoreTest, EmptyBlocksFinishAtOnce) {
    int finished = 0;
    const Ref<ScenarioPlayer> player = SceneObject::Create("P")->AddComponent<ScenarioPlayer>();
    player->InitOnStart = false;
    player->OnScenarioFinish.Add(Owner::RunLong(),
                                 [&finished](Ref<Core::ScenarioPlayer<NewerGeneration>>) { ++finished; });
    player->SourceCode = Source({"", "  "});
    player->TryStart();
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
    Run({"if 1", "nested", "note after"});
    EXPECT_EQ(Notes(), Notes_{"after"});
}

// The note runs once at each level, so the 64 notes show that every permitted call ran before the
// next one failed.
TEST_F(ScenarioCoreTest, MacroThatCallsItselfIsAnError) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"macro loop", "  note in", "  loop", "loop"});
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Logged("macro calls nested deeper than 64"));
    EXPECT_EQ(Notes().size(), 64u);
}

// Here the recursion goes through new threads and not through deeper calls, so it is the limit on
// threads that stops it.
TEST_F(ScenarioCoreTest, AMacroThatStartsItselfInThreadsIsAnError) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"macro t", "  nested thread=x", "    t", "t"});
    Step(2);
    EXPECT_TRUE(Logged("more than 256 threads"));
    EXPECT_FALSE(player->IsPlaying());
}

// Each pass makes the text twice as long plus one blank: 1, 3, 7 and so on. It reaches 65535 bytes
// after fifteen passes, still within the limit, and the sixteenth would give 131071. Forty steps
// leave room for that.
TEST_F(ScenarioCoreTest, AVariableThatDoublesItselfIsAnError) {
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"[a] := x", "nested -1", "  [a] := [a] [a]"});
    Step(40);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(Logged("grows past 65536 bytes"));
}

// Scripts can be downloaded: whatever the lines hold, the player ends them with at most a script error.
TEST_F(ScenarioCoreTest, FuzzedScriptsNeverCrashOrHang) {
    // Block words, probe commands, operators and loose field marks, so that random lines come
    // close to valid syntax and also break it.
    const std::vector<std::string> words{
        "nested", "if",  "macro", "m",        "note", "hold", "fail", "[a]",  ":=",        ":==", "{o}", "<",  ">",
        "^",      "1:3", "-1",    "thread=t", "=",    "==",   "\x03", "\x02", "&object=0", "(",   ")",   "\"", "$"};
    const std::vector<std::string> commands{"wait 0",         "goto m",          "clone PN",    "destroy",
                                            "anim x L=2",     "sound y sync=1",  "print",       "!! a",
                                            "touch",          "getparent",       "setactive 0", "End",
                                            "endold",         "filter name=[a]", "throw_error", "timescale 1",
                                            "syncto realtime"};
    // The fixed seed draws the same scripts on each run of a build, so a failure can be repeated.
    RandomGenerator random(1234);
    for (int script = 0; script < 200; ++script) {
        std::vector<std::string> lines;
        const int count = random.Range(0, 12);
        for (int i = 0; i < count; ++i) {
            // Random indentation, in blanks or tabs but not both within a line, gives uneven trees
            // with skipped levels.
            std::string line(static_cast<std::size_t>(random.Range(0, 4)), random.Chance(0.5f) ? ' ' : '\t');
            const int length = random.Range(0, 5);
            for (int w = 0; w < length; ++w)
                line += words[random.Index(words.size())] + (random.Chance(0.8f) ? " " : "");
            lines.push_back(line);
        }
        // The older generation also meets its command set.
        if (script % 2 == 0) {
            const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>(lines, "Fuzz");
            Step(3);
            // Three steps are not enough for an endless script to finish, so the player is
            // destroyed and does not run on beside the next one.
            Destroy(player->sceneObject);
        } else {
            // The command goes at the end of the line. It is the first word only where no word was
            // drawn before it; otherwise it adds arguments to whatever stands in front.
            for (std::string& line : lines) line += " " + commands[random.Index(commands.size())];
            const Ref<Older::ScenarioPlayer> player = Play<Older::ScenarioPlayer>(lines, "Fuzz");
            Step(3);
            Destroy(player->sceneObject);
        }
    }
    // One more step after the last player is destroyed, so that its removal is covered as well.
    Step();
}

}  // namespace
}  // namespace Zelk::ToolKit::Scenario
