/*
 * Tests the animator from outside: controllers are loaded from JSON, frames are stepped, and state
 * names, transforms and recorded calls are compared. The fixture gives the doll a shared
 * character, which some tests replace. Herald and the doll's probe write to one list of calls,
 * which TakeCalls empties, so each check sees what came since the last one. The expected numbers
 * rest on steps of 1/60 s and, where no other is given, fades of 0.1 s, which is six steps. A
 * transition is taken after its step's movement, so the state it enters first moves in the
 * following step.
 */
#include "engine/animation/animator.h"

#include "engine/animation/clip_player.h"
#include "engine/animation/tests/animation_test.h"
#include "engine/base/thread_pool.h"

namespace Engine {
namespace {

// Turns each hook into a word in the list of calls, so that a test can compare the order of hooks
// as one string.
class Herald final : public StateBehaviour {
public:
    std::string label;
    bool updates = false;
    // Shared by all Heralds, because the animator makes its own instances from the controller and
    // a test has none to set up beforehand.
    static inline std::function<void(Animator&)> onEnter;

    static void Describe(Type<Herald>& type) { type.Field("label", &Herald::label).Field("updates", &Herald::updates); }

    void OnCreated() override { Calls().push_back("+" + label); }
    void OnDestroyed() override { Calls().push_back("-" + label); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) override {
        Calls().push_back("enter:" + state.name);
        if (onEnter) onEnter(animator);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) override {
        if (updates) Calls().push_back("update:" + state.name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override {
        Calls().push_back("exit:" + state.name);
    }
};

// Each state of the body holds the arm at an x of its own; IDLE leaves it at rest.
constexpr const char* kCharacter = R"({
    "parameters": {"GIGGLES": "bool", "DANCE": "bool", "MOVING": "int", "PEEK": "int", "JOY": "trigger",
                   "IDLE": "trigger", "NOD": "bool", "DELAY": "int", "GAZE": {"type": "float", "default": 0}},
    "clips": {
        "IDLE": {"wrap": "Loop", "length": 2},
        "JOY": {"length": 0.5, "tracks": {"Arm": {"position.x": 100}}, "events": [[0.5, "Say", "joyful"]]},
        "PEEK": {"tracks": {"Arm": {"position.x": 200}}},
        "GIGGLES": {"wrap": "Loop", "tracks": {"Arm": {"position.x": 300}}},
        "DANCE": {"wrap": "Loop", "tracks": {"Arm": {"position.x": 400}}},
        "WALK": {"wrap": "Loop", "ease": "Linear", "tracks": {"Arm": {"position.x": [[0, 0], [1, 100]]}}}},
    "layers": [
        {"states": {
            "IDLE": {"group": "free"},
            "JOY": {"next": "IDLE"},
            "PEEK": {"tag": "HIDDEN"},
            "NOD": {"clip": null, "next": "IDLE"},
            "BACK": {"clip": "WALK", "speed": -2, "loop": false},
            "GIGGLES": {"group": "free", "onePass": true, "transitions": [{"to": "IDLE", "when": "!GIGGLES"}]},
            "DANCE": {"group": "free", "onePass": true, "transitions": [{"to": "IDLE", "when": "!DANCE", "exit": 1}]},
            "WALK": {"group": "free", "phase": ["DELAY", 0.25], "transitions": [{"to": "IDLE", "when": "MOVING != 2"}]}},
         "any": [
            {"to": "JOY", "when": "JOY"},
            {"to": "IDLE", "when": "IDLE", "self": false},
            {"to": "PEEK", "when": "PEEK == 1", "edge": true},
            {"to": "NOD", "when": "NOD", "from": "free", "latch": true},
            {"to": "GIGGLES", "when": "GIGGLES", "except": "PEEK"},
            {"to": "WALK", "when": ["MOVING > 1", "MOVING <= 2"], "from": "free", "fade": 0},
            {"to": "DANCE", "when": "DANCE", "from": "free"}]},
        {"name": "Face", "states": {"CALM": {"clip": null}, "JOY": {"clip": null}}, "any": [{"to": "JOY", "when": "JOY"}]},
        {"name": "Raise", "weight": 0, "states": {"UP": {"clip": {"tracks": {"Arm": {"position": [50, 80]}}}}}},
        {"name": "Gaze", "additive": true, "states": {"LOOK": {"blend": {"x": "GAZE", "clips": [
            [-1, {"relative": true, "tracks": {"Hat": {"position.x": -8}}}], [0, null],
            [1, {"relative": true, "tracks": {"Arm": {"position.x": 8}}}]]}}}}]})";

class AnimatorTest : public AnimationTest {
protected:
    Ref<Animator> animator = doll->AddComponent<Animator>();

    AnimatorTest() {
        // The type must be known before a controller that names Herald among its behaviours is
        // loaded.
        Types::Register<Herald>();
        Use(kCharacter);
    }

    void Use(std::string_view json) { animator->SetController(Load<AnimatorController>("Doll.controller", json)); }
    /// The state that the layer is in or is entering.
    std::string State(int layer = 0) const {
        // During a fade CurrentState is still the state being left, so the one being entered has
        // to be asked for separately.
        return (animator->IsInTransition(layer) ? animator->NextState(layer) : animator->CurrentState(layer)).name;
    }
    std::string After(int frames) const {
        Step(frames);
        return State();
    }
};

TEST_F(AnimatorTest, ReportsItsDefaultStateAtOnceAndTakesUnknownNamesCalmly) {
    const AnimatorStateInfo idle = animator->CurrentState();
    EXPECT_TRUE(idle.IsName("IDLE") && idle.IsName("Base Layer.IDLE") && idle.loop);
    EXPECT_EQ(idle.fullPathHash, HashName("Base Layer.IDLE"));
    EXPECT_EQ(idle.length, 2);
    EXPECT_EQ(animator->CurrentClips()[0].clip->name, "IDLE");
    EXPECT_EQ(animator->LayerIndex("Gaze"), 3);

    // Triggers and bools share their setters, but a float set on the int MOVING is dropped, so it
    // still reads 0.
    animator->SetTrigger("GIGGLES");
    animator->SetBool("JOY", true);
    animator->SetFloat("MOVING", 2);
    EXPECT_TRUE(animator->GetBool("GIGGLES") && animator->GetBool("JOY"));
    EXPECT_EQ(animator->GetInteger("MOVING"), 0);
    // The rule for JOY stands before the one for GIGGLES and would win if its trigger were still
    // up.
    animator->SetBool("JOY", false);
    EXPECT_EQ(After(1), "GIGGLES");

    // The first round has a controller and the second has none; unknown names and layers must be
    // harmless in both.
    for (int round = 0; round < 2; ++round) {
        animator->SetTrigger("UNKNOWN");
        animator->SetLayerWeight(animator->LayerIndex("Unknown"), 1);
        EXPECT_FALSE(animator->Play("UNKNOWN") || animator->Play("IDLE", 9) || animator->CurrentState(-1).IsName(""));
        Step(10);
        animator->SetController(nullptr);
    }
    // GIGGLES had brought the arm to 300 in the first round, so taking the controller away has put
    // it back at rest.
    EXPECT_EQ(ArmX(), 10);
}

TEST_F(AnimatorTest, StateQueriesAnswerAsTheCurrentStatesRecordDoes) {
    const std::vector<NameOrHash> names = {"IDLE",   "Base Layer.IDLE", "JOY",  "PEEK", "Base Layer.PEEK",
                                           "HIDDEN", "Face.JOY",        "CALM", "",     0};
    const auto agree = [&](const std::string& moment) {
        // Layers -1 and 9 do not exist, so the two ways of asking must agree there as well, even
        // for the empty name and the hash 0.
        for (const int layer : {0, 1, -1, 9}) {
            const AnimatorStateInfo state = animator->CurrentState(layer);
            for (const NameOrHash name : names) {
                EXPECT_EQ(animator->IsInState(name, layer), state.IsName(name)) << moment << " " << name.hash;
                EXPECT_EQ(animator->IsInTaggedState(name, layer), state.IsTag(name)) << moment << " " << name.hash;
            }
        }
    };
    agree("at first");
    EXPECT_TRUE(animator->IsInState("IDLE") && animator->IsInState("Base Layer.IDLE") && !animator->IsInState("JOY"));
    animator->SetTrigger("JOY");
    Step(2);
    ASSERT_TRUE(animator->IsInTransition());
    agree("while fading into JOY");
    // Halfway through a fade these queries answer for the state being left. Both layers are
    // fading, since one trigger has set off the JOY rule in each.
    EXPECT_TRUE(animator->IsInState("IDLE") && animator->IsInState("Face.CALM", 1));
    animator->Play("PEEK");
    Step();
    agree("in PEEK");
    EXPECT_TRUE(animator->IsInState("PEEK") && animator->IsInTaggedState("HIDDEN"));
    EXPECT_FALSE(animator->IsInState("PEEK", 9) || animator->IsInTaggedState("HIDDEN", -1));
}

TEST_F(AnimatorTest, ATriggerFadesInPlaysOnceAndHandsThePropertyBack) {
    animator->SetTrigger("JOY");
    // The first step enters JOY and three more take the fade to 3/6, so the arm is halfway between
    // its rest at 10 and 100.
    Step(4);
    EXPECT_EQ(animator->CurrentState().name, "IDLE");
    EXPECT_EQ(animator->NextState().name, "JOY");
    EXPECT_EQ(State(1), "JOY");
    // The trigger is spent although two layers reacted to it, so it must not be used up before
    // every layer has had its turn.
    EXPECT_FALSE(animator->GetBool("JOY"));
    EXPECT_NEAR(ArmX(), 55, kNear);
    Step(3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(ArmX(), 100);
    // This is step 30, with 29 steps of movement in JOY. The next one completes its 0.5 s, which
    // fires the event at the very end of the clip and moves on to IDLE.
    EXPECT_EQ(After(23), "JOY");
    EXPECT_EQ(After(1), "IDLE");
    EXPECT_EQ(TakeCalls(), "joyful");
    Step(6);
    EXPECT_EQ(ArmX(), 10);
    // IDLE has no key for the arm, so once the fade is over a position set from outside must stay.
    arm->SetLocalPosition({});
    Step();
    EXPECT_EQ(ArmX(), 0);
}

TEST_F(AnimatorTest, AOneFrameRequestInterruptsAFadeWithoutAJump) {
    animator->SetTrigger("JOY");
    Step(3);
    animator->SetBool("GIGGLES", true);
    // The fade into JOY has come to 3/6, or 55, when GIGGLES cuts in. The new fade starts from
    // that mixture, not from either of the two states.
    EXPECT_EQ(After(1), "GIGGLES");
    EXPECT_NEAR(ArmX(), 55, kNear);
    Step(3);
    // Three steps on, the new fade is at 3/6 between the 55 it started from and 300, which gives
    // 177.5.
    EXPECT_NEAR(ArmX(), (55 + 300) / 2.f, kNear);
}

TEST_F(AnimatorTest, TheHighestLoopWinsAndNoneStartsTwice) {
    animator->SetBool("DANCE", true);
    animator->SetBool("GIGGLES", true);
    EXPECT_EQ(After(7), "GIGGLES");
    // A hundred steps are more than one pass of the clip. The rule for GIGGLES still holds all the
    // while; it must neither enter the state anew nor let the lower rule for DANCE through.
    for (int i = 0; i < 100; ++i, Step()) ASSERT_FALSE(animator->IsInTransition());
    animator->SetBool("GIGGLES", false);
    // The state's own transition to IDLE holds now too, but the rules under "any" come before it.
    EXPECT_EQ(After(1), "DANCE");
    Step(70);
    animator->SetBool("DANCE", false);
    // DANCE may leave at the end of a pass alone. It has moved 70 steps, so the second pass of 60
    // ends 50 steps later, at 120.
    EXPECT_EQ(After(49), "DANCE");
    EXPECT_EQ(After(1), "IDLE");

    animator->SetTrigger("IDLE");  // met already; it must not linger
    // The rule for IDLE does not enter the state it is already in, yet it must spend the trigger.
    // One left over would cut JOY short a step after its start.
    Step();
    animator->SetTrigger("JOY");
    animator->SetBool("DANCE", true);
    // JOY is not in the group "free", so DANCE has to wait. Step 31 ends JOY and enters IDLE,
    // which is in the group, and step 32 enters DANCE.
    EXPECT_EQ(After(30), "JOY");
    EXPECT_EQ(After(2), "DANCE");
}

TEST_F(AnimatorTest, EdgesFireOnceAndLatchesWait) {
    animator->SetInteger("PEEK", 1);
    Step(90);
    EXPECT_TRUE(animator->CurrentState().IsTag("HIDDEN"));
    // About 89 steps of movement make 1.48 passes. Were PEEK entered anew while its parameter
    // stays at 1, the time would have begun again from 0.
    EXPECT_GT(animator->CurrentState().normalizedTime, 1.4f);
    animator->SetBool("NOD", true);
    animator->SetBool("GIGGLES", true);
    // Neither rule may leave PEEK: NOD asks for the group "free" and GIGGLES excludes PEEK by
    // name.
    EXPECT_EQ(After(1), "PEEK");
    animator->SetBool("NOD", false);
    animator->SetBool("GIGGLES", false);
    animator->SetTrigger("IDLE");
    EXPECT_EQ(After(1), "IDLE");
    // NOD is down again, but its latch has kept the request until a state of the group came.
    // GIGGLES has no latch, so its request is forgotten.
    EXPECT_EQ(After(1), "NOD");
    // The latch has been spent, and PEEK, whose parameter is still 1, does not come back without a
    // new edge.
    EXPECT_EQ(After(90), "IDLE");
}

TEST_F(AnimatorTest, PlayAppliesAtTheNextAdvanceAndALoopSoEnteredMakesOnePass) {
    animator->Play("Base Layer.GIGGLES");
    // Play leaves a request behind; the next Advance applies it, even one of no length, and
    // without a fade.
    EXPECT_EQ(State(), "IDLE");
    animator->Advance(0);
    EXPECT_EQ(ArmX(), 300);
    animator->SetBool("DANCE", true);
    Step(30);
    // The state keeps its time, so its pass ends 60 steps after it was entered. A restart here
    // would put that off to step 90.
    animator->Play("GIGGLES");  // plays on
    // Until that pass is over, neither the waiting DANCE nor the state's own way out, which holds
    // because GIGGLES is false, may end it.
    EXPECT_EQ(After(29), "GIGGLES");
    EXPECT_EQ(After(1), "DANCE");

    animator->Play("JOY");
    Step();
    // Without a layer Play has changed the base layer alone, although Face has a state of that
    // name as well.
    EXPECT_EQ(State(1), "CALM");
    animator->Play("JOY", Animator::kAllLayers, 0.5f);
    animator->Advance(0);
    EXPECT_EQ(State(1), "JOY");
    // Half a pass of a clip that lasts 0.5 s.
    EXPECT_EQ(animator->PlaybackTime(), 0.25f);
}

TEST_F(AnimatorTest, SpeedsAndPhaseMoveThePose) {
    animator->Play("BACK");
    Step(6);
    // The clip of 1 s runs at twice its speed. Played backwards it starts from its end, so 0.1 s
    // takes it from 1 to 0.8, where the arm is at 80.
    EXPECT_EQ(animator->CurrentState().length, 0.5f);
    EXPECT_NEAR(ArmX(), 80, kNear);
    // Two negative speeds multiply to +1, so six more steps bring the clip from 0.8 forward to
    // 0.9.
    animator->speed = -0.5f;
    Step(6);
    EXPECT_NEAR(ArmX(), 90, kNear);
    animator->speed = 0;
    animator->SetInteger("MOVING", 2);
    // Each unit of DELAY shifts the pose by 0.25 of a pass: 0.5 + 3 * 0.25 = 1.25, which the loop
    // wraps to 0.25. MOVING is 2 so that the state does not leave for IDLE.
    animator->SetInteger("DELAY", 3);
    animator->Play("WALK", 0, 0.5f);
    Step(6);
    EXPECT_NEAR(ArmX(), 25, kNear);
}

TEST_F(AnimatorTest, LayersBlendAndAddByWeight) {
    animator->Play("PEEK");
    animator->SetLayerWeight(2, 0.5f);
    animator->SetFloat("GAZE", 0.25f);
    Step();
    // For x, halfway from 200 to 50 is 125, and a quarter of the relative 8 makes 127. For y,
    // halfway from 20 to 80 is 50. The upper clip has no key for z, which stays 3.
    EXPECT_EQ(arm->LocalPosition(), Vector3(127, 50, 3));
    animator->SetLayerWeight(2, 0);
    // Beyond the outermost clip of the blend, at -1, the value counts as -1, so the hat moves by
    // -8 and not by -24.
    animator->SetFloat("GAZE", -3);
    Step();
    EXPECT_EQ(arm->LocalPosition(), Vector3(200, 20, 3));
    EXPECT_EQ(hat->LocalPosition().x, -8);
}

TEST_F(AnimatorTest, AFadeOutOfASomersaultDoesNotUnwindIt) {
    Use(R"({"layers": [{"states": {"SPIN": {"clip": {"tracks": {"Arm": {"rotation": [[0, 0], [0.5, 350]]}}}, "next": "REST"},
                                   "REST": {"clip": null}}}]})");
    Step(33);
    // The spin ends after 30 steps at 350 degrees, and three more take the fade to rest halfway.
    // The short way round, to 360, gives 355; mixing the plain numbers would unwind the turn
    // through 175.
    EXPECT_NEAR(arm->LocalEulerAngles().z, 355, kNear);
}

TEST_F(AnimatorTest, APoseThatHoldsStillLeavesItsTransformsAsTheyAre) {
    Use(R"({"parameters": {"TURN": "bool"}, "fade": 0, "layers": [{"states": {
        "HOLD": {"clip": {"wrap": "Loop", "tracks": {"Body": {"scale": 2}, "Arm": {"position": [1, 2, 3]},
                                                     "Hat": {"rotation": [10, 20, 30]}}},
                 "transitions": [{"to": "TURN", "when": "TURN"}]},
        "TURN": {"clip": {"wrap": "Loop", "ease": "Linear", "tracks": {"Body": {"scale": 2}, "Arm": {"rotation": 40},
                                                                      "Hat": {"rotation": [[0, 0], [1, 90]]}}}}}}]})");
    // A transform's version changes when it is written to, so equal versions show that a step has
    // left it alone.
    const auto versions = [&] { return std::vector{body->Version(), arm->Version(), hat->Version()}; };
    Step(2);
    // Taken after the pose has first been written, since those writes do count.
    const std::vector<std::uint32_t> held = versions();
    Step(5);
    EXPECT_EQ(versions(), held);
    EXPECT_EQ(arm->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(body->LocalScale(), Vector3(2, 2, 1));
    EXPECT_EQ(hat->LocalRotation(), Quaternion::Euler(10, 20, 30));

    // A key that moves writes in every step; one that stays, on the z axis alone too, only when it first comes.
    animator->SetBool("TURN", true);
    Step(2);
    std::vector<std::uint32_t> before = versions();
    for (int step = 0; step < 3; ++step) {
        Step();
        const std::vector<std::uint32_t> now = versions();
        EXPECT_EQ(now[0], before[0]);
        EXPECT_EQ(now[1], before[1]);
        EXPECT_NE(now[2], before[2]);
        before = now;
    }
    EXPECT_NEAR(arm->LocalEulerAngles().z, 40, kNear);
    // TURN has no key for the arm's position, so leaving HOLD has given it back its rest position.
    EXPECT_EQ(arm->LocalPosition(), Vector3(10, 20, 3));
}

TEST_F(AnimatorTest, RestartsWhenReEnabledUnlessToldToKeepItsState) {
    for (const bool keep : {false, true}) {
        animator->keepStateWhenDisabled = keep;
        // Set anew in both rounds. A restart has to reset the parameters too, or DANCE would be
        // entered again in the very first step.
        animator->SetBool("DANCE", true);
        Step(10);
        doll->SetActive(false);
        doll->SetActive(true);
        EXPECT_EQ(After(1), keep ? "DANCE" : "IDLE");
        EXPECT_EQ(ArmX(), keep ? 400 : 10);
    }
}

TEST_F(AnimatorTest, RebindLeavesADetachedObjectAloneAndACopyKnowsItsRestPose) {
    animator->Play("PEEK");
    Step();
    // The copy is made while the arm stands at 200, so it cannot take the rest position from what
    // it sees.
    const Ref<SceneObject> copy = Instantiate(doll);
    arm->SetParent(nullptr);
    animator->Rebind();
    EXPECT_EQ(State(), "IDLE");
    animator->Play("DANCE");
    Step();
    // Neither the return to rest nor DANCE's 400 has reached the arm, because it no longer hangs
    // below the animator.
    EXPECT_EQ(ArmX(), 200);
    EXPECT_EQ(copy->transform->FindDeep("Arm")->LocalPosition().x, 10);
}

constexpr const char* kHeralded = R"({"parameters": {"GO": "trigger"}, "layers": [{
    "states": {"A": {"clip": null, "behaviours": [{"type": "Herald", "label": "a", "updates": true}]},
               "B": {"clip": null, "behaviours": [{"type": "Herald", "label": "b", "updates": true}]}},
    "any": [{"to": "B", "when": "GO"}]}]})";

TEST_F(AnimatorTest, StateBehavioursGetTheirHooksInOrder) {
    Use(kHeralded);
    EXPECT_EQ(TakeCalls(), "+a +b");
    Step(2);
    // The default state is announced in the first step, not when the controller is set, and it
    // gets its update in the same step.
    EXPECT_EQ(TakeCalls(), "enter:A update:A update:A");
    // The second round enters B from B, which counts as leaving and entering. Both hooks come in
    // the step that begins the fade, not at its end.
    for (const char* expected : {"exit:A enter:B update:B", "exit:B enter:B update:B"}) {
        animator->SetTrigger("GO");
        Step();
        EXPECT_EQ(TakeCalls(), expected);
    }
    const Ref<Animator> copy = Instantiate(animator);
    EXPECT_NE(copy->StateBehaviours()[0], animator->StateBehaviours()[0]);
    DestroyImmediate(doll);
    // The copy makes behaviours of its own, hence the first two calls. It has not been stepped, so
    // the exit comes from the destroyed doll, whose present state is left before its behaviours
    // go.
    EXPECT_EQ(TakeCalls(), "+a +b exit:B -a -b");
}

TEST_F(AnimatorTest, AStateBehaviourMayDoAnythingToItsAnimator) {
    // Each action runs inside the enter hook, while the animator is still telling its behaviours.
    // After the first three no update may follow, and a state that was entered must still be left.
    const std::pair<std::function<void(Animator&)>, const char*> cases[] = {
        {[](Animator& self) { self.SetController(nullptr); }, "+a +b enter:A exit:A -a -b"},
        {[](Animator& self) { self.SetEnabled(false); }, "+a +b enter:A exit:A"},
        {[](Animator& self) { DestroyImmediate(self.sceneObject); }, "+a +b enter:A exit:A -a -b"},
        {[](Animator& self) { self.Play("B"), self.Advance(0), self.speed = 0; },
         "+a +b enter:A update:A exit:A enter:B update:B"},
    };
    const auto controller = Load<AnimatorController>("Heralded.controller", kHeralded);
    for (const auto& [action, expected] : cases) {
        Herald::onEnter = action;
        // No case adds to another's calls: the first three leave no animator at work, and the
        // fourth comes last.
        SceneObject::Create()->AddComponent<Animator>()->SetController(controller);
        Step(2);
        EXPECT_EQ(TakeCalls(), expected);
    }
}

TEST_F(AnimatorTest, LoadsClipsLazilyBuildsOnABaseAndLendsItsClips) {
    Resources::Provide("Clips/FAR.clip", R"({"tracks": {"Arm": {"position.x": 900}}})");
    Resources::Provide("Derived.controller", R"({"base": "Doll", "clipFolder": "Clips", "parameters": {"JOY": "int"},
        "clips": {"PEEK": {"tracks": {"Arm": {"position.x": 7}}}},
        "layers": [{"name": "Face", "states": {"CALM": {"clip": null}, "FAR": null}}]})");
    animator->SetController(Resources::Find<AnimatorController>("Derived"));
    const auto isLoaded = [] { return std::ranges::count(Resources::Store().Loaded(), "FAR", &Asset::name) > 0; };
    // The derived controller makes JOY an int, and the inherited rule that names it alone holds
    // for any value but 0.
    animator->SetInteger("JOY", 3);
    Step(10);
    EXPECT_EQ(ArmX(), 100);
    // The layer called Face is merged into the inherited one and not added as a fifth.
    EXPECT_EQ(animator->LayerCount(), 4);
    // Were JOY still 3, its rule would take the base layer away from PEEK.
    animator->SetInteger("JOY", 0);
    animator->Play("PEEK");
    Step();
    EXPECT_EQ(ArmX(), 7);
    EXPECT_FALSE(isLoaded());
    // FAR exists in Face alone, so Play must look beyond the base layer. Face lies above that
    // layer at full weight, hence 900 and not 7.
    animator->Play("FAR");
    Step();
    EXPECT_EQ(ArmX(), 900);
    EXPECT_TRUE(isLoaded());

    // A clip kept inside a controller is found under the controller's name, a # and its own name,
    // so other players can use it as well.
    const auto toy = Spawn(R"({"components": [{"type": "ClipPlayer", "clip": "Doll#WALK"}]})");
    EXPECT_TRUE(toy->GetComponent<ClipPlayer>()->IsPlaying("WALK"));
    EXPECT_FALSE(Resources::Find<AnimationClip>("Doll#UNKNOWN"));
}

/// Every clip of a controller as text: its name, length, wrap and each key of each track.
std::string Spelled(const AnimatorController& controller) {
    std::string text;
    for (const auto& clip : controller.Clips()) {
        text += fmt::format("{} {} {}:", clip->name, clip->Length(), clip->IsLooping());
        for (const ClipTrack& track : clip->Tracks()) {
            text += fmt::format(" {}/{}/{}", track.path, static_cast<int>(track.property), track.relative);
            for (const ClipChannel& channel : track.channels) {
                for (const ClipChannel::Key& key : channel.keys)
                    text += fmt::format(" {}@{}={}~{}", channel.axis, key.time, key.value, key.slope);
            }
        }
        for (const ClipEvent& event : clip->Events()) text += fmt::format(" {}:{}", event.time, event.method);
        text += "\n";
    }
    return text;
}

TEST_F(AnimatorTest, AControllerReadAheadHasTheClipsOfOneReadHere) {
    const std::string here = Spelled(*animator->Controller());
    EXPECT_THAT(here, testing::HasSubstr("WALK 1 true: Arm/0/false 0@0=0~0 0@1=100~0"));
    Resources::Provide("Ahead.controller", kCharacter);
    Resources::Provide("AheadBad.controller", R"({"clips": {"A": {"tracks": {"B": {"size": 1}}}}})");
    Resources::Store().ReadAhead("Ahead");
    Resources::Store().ReadAhead("AheadBad");
    // Both files must have been read ahead by now, or the calls to Find below would test an
    // ordinary read.
    ThreadPool::WaitUntilIdle();
    EXPECT_EQ(Spelled(*Resources::Find<AnimatorController>("Ahead")), here);
    ExpectBoundaryErrors(1);
    EXPECT_FALSE(Resources::Find<AnimatorController>("AheadBad"));
    EXPECT_TRUE(Logged("AheadBad.controller: clips.A.tracks.B.size: ")) << "a clip that fails ahead fails in the read";
}

TEST_F(AnimatorTest, AMalformedControllerNamesItsFileAndPlace) {
    ExpectErrors<AnimatorController>(
        "bad.controller",
        {
            {R"({"parameters": {"A": "switch"}})", "parameters.A: the type is"},
            {R"({"clips": {"A": {"tracks": {"B": {"size": 1}}}}})", "clips.A.tracks.B.size: "},
            {R"({"layers": [{"states": {"A": {}}}]})", "layers[0].states.A: there is no AnimationClip \"A\""},
            {R"({"layers": [{"states": {"A": {"clip": null, "next": "B"}}}]})",
             "layers[0].states.A.next: there is no state \"B\""},
            {R"({"layers": [{"states": {"A": {"clip": null}}, "any": [{"to": "A", "when": "X"}]}]})",
             "layers[0].any[0].when: there is no parameter \"X\""},
            {R"({"layers": [{"states": {"A": {"clip": null}}, "any": [{"to": "A", "when": "X == y"}]}]})",
             "layers[0].any[0].when: \"y\" is no number"},
            {R"({"layers": [{"states": {"A": {"clip": null}}, "any": [{"to": "A", "from": "G"}]}]})",
             "layers[0].any[0].from: there is no state or group \"G\""},
            {R"({"layers": [{"behaviours": [{"type": "Animator"}]}]})",
             "layers[0].behaviours[0]: \"Animator\" is no state"},
            {R"({"base": "bad"})", "base: bad.controller refers back to itself"},
        });
}

}  // namespace
}  // namespace Engine
