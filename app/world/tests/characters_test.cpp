// Holds the baked characters to what the games expect of them.

#include <gmock/gmock.h>

#include <map>
#include <set>

#include "app/world/module.h"
#include "app/world/tests/state_sound_stand_in.h"
#include "engine/animation/animator.h"
#include "engine/animation/bones.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

// Index of the animator layer on which the covers' rise states run, counted from 0 with the base
// layer first.
constexpr int kHidingLayer = 4;

using StandIns::StateWithSound;

// Splits at single spaces, so a list spread over several string literals needs a space at the end
// of each but the last, or two names would run together.
std::vector<std::string> Words(std::string_view text) { return Text::Split(text, " "); }

// Gives 87 symbols: 26 Latin, 7 accented and 33 Cyrillic letters, then the numbers 0 to 20.
// Letters are split by character and not by byte, and a number such as 12 is one symbol with one
// template. Latin and Cyrillic letters that look alike are separate entries.
std::vector<std::string> AllSymbols() {
    std::vector<std::string> symbols;
    for (const auto& letter : Text::Characters("ABCDEFGHIJKLMNOPQRSTUVWXYZÑÁÉÍÓÚÜАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"))
        symbols.emplace_back(letter);
    for (int number = 0; number <= 20; ++number) symbols.push_back(std::to_string(number));
    return symbols;
}

// Direct children only, in their order in the tree, so comparing with ElementsAre also fixes the
// order.
std::vector<std::string> ChildNames(Ref<Transform> parent) {
    std::vector<std::string> names;
    for (const auto& child : parent->Children()) names.push_back(child->sceneObject->name);
    return names;
}

/// The names of the first child, of its first child, and so on.
std::string FirstChildren(Ref<Transform> from) {
    std::string names;
    while (from->ChildCount() > 0) {
        from = from->GetChild(0);
        names += (names.empty() ? "" : "/") + from->sceneObject->name;
    }
    return names;
}

// Counts hidden renderers too, because of the true argument. It starts from the first renderer's
// box, as an empty one would pull the origin in; a part without renderers throws at the at(0).
Bounds BoundsOf(Ref<Transform> part) {
    const auto renderers = part->GetComponentsInChildren<Renderer>(true);
    Bounds bounds = renderers.at(0)->WorldBounds();
    for (const auto& renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

// Compares width and height only, since parts lie at different depths on purpose. Touching edges
// count as enclosed.
bool Encloses(const Bounds& outer, const Bounds& inner) {
    return inner.Min().x >= outer.Min().x && inner.Max().x <= outer.Max().x && inner.Min().y >= outer.Min().y &&
           inner.Max().y <= outer.Max().y;
}

// Holds the character under test. Types are registered in the constructor, so they are known
// before Make loads a template.
class Characters : public EngineTest {
protected:
    Characters() {
        World::RegisterTypes();
        Types::Register<StateWithSound>();
    }

    // Points root and animator at a new instance without destroying the previous one, so handles
    // taken from an earlier character must not be mixed with the new. The animator is looked up on
    // the first child; characters that use a ClipPlayer there are driven through that instead.
    void Make(const std::string& path) {
        root = Instantiate(Resources::LoadTemplate(path))->transform;
        animator = root->GetChild(0)->GetComponent<Animator>();
    }
    void MakeLetter() {
        Make("Letters/Live/Live_A");
        // Lets the animator run once, so that tests start from its resting pose and state.
        Step();
    }
    void ForEveryLetter(const std::function<void(const std::string& symbol)>& check) {
        for (const std::string& symbol : AllSymbols()) {
            // Adds the symbol to the message of a failure inside the check, which otherwise would
            // not tell which letter broke.
            SCOPED_TRACE(symbol);
            Make("Letters/Live/Live_" + symbol);
            check(symbol);
        }
    }

    Ref<Transform> Part(std::string_view name) const { return root->FindDeep(name); }
    // During a blend this gives the state being entered, so a trigger shows up as soon as its
    // transition starts and not when it ends.
    std::string State(int layer = 0) const {
        return (animator->IsInTransition(layer) ? animator->NextState(layer) : animator->CurrentState(layer)).name;
    }
    // Steps the whole scene although it is const, so two calls in a row look at different moments.
    std::string StateAfter(float seconds, int layer = 0) const {
        StepSeconds(seconds);
        return State(layer);
    }

    Ref<Transform> root;
    Ref<Animator> animator;
};

TEST_F(Characters, EveryLetterHasTheTreeThatGamesWalk) {
    ForEveryLetter([&](const std::string& symbol) {
        // Follows first children only, so a node inserted ahead of one of these breaks the path
        // even if the old nodes are still there.
        EXPECT_EQ(FirstChildren(root),
                  "LETTER_PERS/BONES/BODY_LOW/BODY_MIDDLE/BODY_HIGH/FACE_CONTROL/FACE_DUMMY/HEAD/"
                  "MOUTH_CONTROL/MOUTH/LIP_CURVE");
        EXPECT_THAT(ChildNames(Part("LETTER_PERS")), ElementsAre("BONES", "MESHES_FINAL", "OBJECTS"));
        EXPECT_THAT(ChildNames(Part("BODY_LOW")),
                    ElementsAre("BODY_MIDDLE", "LEG_LEFT_CONTROL", "LEG_RIGHT_CONTROL", "FACE_CONTROL"));
        EXPECT_THAT(ChildNames(Part("OBJECTS")),
                    ElementsAre("FOAM_CONTROL", "WATER_DROPS_CONTROL", "BOX_CONTROL", "HAT_CONTROL", "FAN_CONTROL"));
        EXPECT_EQ(FirstChildren(Part("MESHES_FINAL")), "BODY/GLYPH");
        // The character's left lies towards larger x, so the sign lets one comparison check that
        // either palm is further out than the start of its arm.
        for (const auto& [side, sign] : {std::pair{"LEFT", 1}, {"RIGHT", -1}}) {
            const auto named = [&](std::string_view pattern) { return Text::Replace(pattern, "*", side); };
            EXPECT_EQ(FirstChildren(Part(named("ARM_*_CONTROL"))),
                      named("ARM_*_H/ARM_*_1/ARM_*_2/ARM_PALM_*/ARM_PALM_*_FINGER2"));
            EXPECT_EQ(FirstChildren(Part(named("LEG_*_CONTROL"))), named("LEG_*_HIGH/LEG_*_LOW1/LEG_*_LOW2"));
            EXPECT_GT(sign * (Part(named("ARM_PALM_*"))->Position().x - Part(named("ARM_*_H"))->Position().x), 0);
            // At weight 0 the solver leaves the arm to the animation; a game raises the weight
            // when the hand should reach for a point.
            EXPECT_EQ(Part(named("ARM_*_IK"))->GetComponent<CcdSolver2D>()->weight, 0);
        }
        // Spelled out as a path because HEAD occurs twice in the tree and a search by name could
        // find the other one.
        EXPECT_NEAR(root->Find("LETTER_PERS/BONES/BODY_LOW/FACE_CONTROL/FACE_DUMMY/HEAD")->Position().y,
                    Part("PUPIL_L")->Position().y, 1);

        std::map<std::string, int> counts;
        for (const auto& each : root->GetComponentsInChildren<Transform>(true)) ++counts[each->sceneObject->name];
        // Drops the names that occur once. What remains must be exactly these three pairs, so a
        // search by name is unambiguous for all other parts.
        std::erase_if(counts, [](const auto& entry) { return entry.second == 1; });
        EXPECT_EQ(counts, (std::map<std::string, int>{{"FACE_CONTROL", 2}, {"FACE_DUMMY", 2}, {"HEAD", 2}}));
        // Numbers alone have a renderer on this node. The mask keeps the first byte of a Cyrillic
        // or accented letter from reaching isdigit as a negative value, which is undefined.
        EXPECT_EQ(bool(Part("LETTER_PERS")->GetComponent<MeshRenderer>()), std::isdigit(symbol[0] & 0xff) != 0);
    });
}

TEST_F(Characters, EveryLetterFitsItsBoxAndItsSilhouettes) {
    ForEveryLetter([&](const std::string& symbol) {
        const Bounds glyph = BoundsOf(Part("BODY"));
        // A centre at 385 and a height of 590 put the glyph between 90 and 680. The collider below
        // runs from 0 to 680 and so takes in the legs as well.
        EXPECT_LT(Vector3::Distance(glyph.center, {0, 385, 0}), 0.1f);
        EXPECT_NEAR(glyph.Size().y, 590, 0.1f);
        EXPECT_LT(glyph.Size().x, 550.1f);
        const Bounds box = root->GetComponent<BoxCollider>()->WorldBounds();
        EXPECT_LT(Vector3::Distance(box.Min(), {glyph.Min().x, 0, -2}), 0.1f);
        EXPECT_LT(Vector3::Distance(box.Size(), {glyph.Size().x, 680, 4}), 0.1f);

        EXPECT_NEAR(BoundsOf(Part("LIMBS")).Min().y, 0, 1);
        EXPECT_NEAR(BoundsOf(Part("LIMBS")).center.z, 0.2f, 0.01f);
        EXPECT_NEAR(BoundsOf(Part("BODY_HIGH")).center.z, -1.5f, 0.01f);
        // BoundsOf includes inactive parts, so a prop that sticks out would enlarge the measured
        // character even while hidden.
        EXPECT_TRUE(Encloses(glyph, BoundsOf(Part("OBJECTS")))) << "hidden props would count in its size";

        for (const std::string set : {"Letters/Silhouettes/", "Letters/Outlined/", "Eraser_Winter_SILHOUETTES/BODY_"}) {
            const auto shape = Resources::LoadTemplate(set + symbol)->transform;
            // In the two sets that end in a slash the renderer sits on the first child; in the
            // BODY_ set it is on the root itself.
            const auto drawn = (set.ends_with('/') ? shape->GetChild(0) : shape)->GetComponent<MeshRenderer>();
            // The name is what follows the last slash plus the symbol: A in the first two sets,
            // BODY_A in the third.
            EXPECT_EQ(shape->sceneObject->name, set.substr(set.rfind('/') + 1) + symbol);
            // An upper corner at half the glyph's size means that the shape is centred on its own
            // origin, unlike the glyph, which is centred at 385.
            EXPECT_LT(Vector3::Distance(drawn->WorldBounds().Max(), glyph.Size() / 2), 0.1f) << set;
        }
    });
}

TEST_F(Characters, EveryLetterCanBeWashedAndBoxed) {
    ForEveryLetter([&](const std::string&) {
        // Collects whether a foam's name contains UP. Both values must turn up, so there is foam
        // for the upper part and for the rest; the set sorts false first.
        std::set<bool> upper;
        EXPECT_FALSE(Part("FOAM_CONTROL")->sceneObject->ActiveSelf());
        for (const auto& foam : Part("FOAM_CONTROL")->Children()) {
            upper.insert(foam->sceneObject->name.find("UP") != std::string::npos);
            EXPECT_GT(foam->GetChild(0)->GetComponent<ClipPlayer>()->State("FOAM_ONE_BUBBLE")->Length(), 0.85f);
        }
        EXPECT_THAT(upper, ElementsAre(false, true));
        EXPECT_THAT(ChildNames(Part("BOX_CONTROL")), IsSupersetOf(Words("BOX_BODY FRONT_PART LEFT_PART RIGHT_PART")));
        EXPECT_FALSE(Part("BOX_CONTROL")->GetChild(1)->sceneObject->ActiveSelf());
    });
}

TEST_F(Characters, ARaisedHandReachesItsSolver) {
    MakeLetter();
    // Hands the arm over to the solver, which otherwise has weight 0 and would ignore the new
    // target.
    Part("ARM_RIGHT_IK")->GetComponent<CcdSolver2D>()->weight = 1;
    Part("ARM_RIGHT_IK")->SetLocalPosition({66, 271, 0});
    Step(2);
    const Vector3 reach = Part("ARM_PALM_RIGHT_FINGER2")->Position() - Part("ARM_RIGHT_H")->Position();
    // The right arm extends towards negative x, so a fingertip more than 200 out and 30 up shows
    // that the arm is stretched and raised.
    EXPECT_LT(reach.x, -200);
    EXPECT_GT(reach.y, 30);
}

TEST_F(Characters, OnceStatesMoveTheBodyAndReturnToRest) {
    MakeLetter();
    for (const std::string& name :
         Words("JOYFULL JOYFULL_T JOYFULL_SHORT RIGHT WRONG Wrong INTRODUCE_0 ITS_ME DRAW_ME SayName PRESENT_RIGHT "
               "SLIDE_RIGHT WAVE_HAND_LEFT WAVE_HAND_RIGHT REACTION_REVERANCE_LEFT REACTION_REVERANCE_RIGHT "
               "REACTION_PRIDE REACTION_BREATH REACTION_RELIEF JUMP_RIGHT JUMP_BACK RandomAnim1 RandomAnim2 "
               "RandomAnim3 STOP_LOOK RUN_CRASH JUMP_END JUMP_RUN_END JumpFinish")) {
        const Vector3 hand = Part("ARM_PALM_LEFT")->Position();
        animator->SetTrigger(name);
        EXPECT_EQ(StateAfter(0.1f), name);
        float travel = 0;
        // Besides testing for rest, this notes the furthest distance of the hand at each poll, so
        // travel is filled in while StepUntil waits.
        const auto rests = [&] {
            travel = std::max(travel, Vector3::Distance(hand, Part("ARM_PALM_LEFT")->Position()));
            return State() == "IDLE_0";
        };
        EXPECT_TRUE(StepUntil(rests, 1.5f)) << name;
        // Without this a state that has the right name but no movement would pass.
        EXPECT_GT(travel, 25) << name;
        // Lets the blend back to rest finish, since the next round takes the hand's position as
        // its starting point.
        StepSeconds(0.2f);
    }
    // RandomAnim is not a state that shows up under its own name: playing it must lead to one of
    // the three numbered ones.
    animator->Play("RandomAnim", 0);
    EXPECT_THAT(StateAfter(0.1f), testing::MatchesRegex("RandomAnim[123]"));
}

TEST_F(Characters, HeldStatesOutlastLoopsButNotGiggles) {
    MakeLetter();
    // Stays on for the whole test, so each held state below has to keep its place against a loop
    // that is waiting to play.
    animator->SetBool("DANCE_1", true);
    for (const std::string& name :
         Words("JUMP_START JUMP_MIDDLE JUMP_RUN_START JUMP_RUN_MIDDLE JUMP_RUN_SALTO StartJump")) {
        animator->SetTrigger(name);
        EXPECT_EQ(StateAfter(3), name);
    }
    for (const std::string& name : Words("JUMP_WATER_ANY FALL_LEFT_ANY FALL_RIGHT_ANY")) {
        animator->SetTrigger(name);
        // The trigger first leads to a jump or a fall into the water, which then passes by itself
        // into sitting there and stays.
        EXPECT_THAT(StateAfter(0.3f), testing::MatchesRegex("JUMP_WATER|FALL_INTO_WATER_.*"));
        EXPECT_EQ(StateAfter(3), "SITTING_WATER");
    }
    // GIGGLES is a loop too, yet it must break into the sitting state within a tenth of a second.
    animator->SetBool("GIGGLES", true);
    EXPECT_EQ(StateAfter(0.1f), "GIGGLES");
}

TEST_F(Characters, OfSeveralLoopsTheHighestWinsAndStartsOnce) {
    MakeLetter();
    // Listed from the lowest rank to the highest. No flag is cleared, so each new loop has to win
    // over all those before it, and a new state must be inserted at its rank.
    for (const std::string& name :
         Words("IDLE_3 IDLE_2 IDLE_1 IDLE_STEP IDLE_DANCE SNOW_ANGEL SPACE_2 SPACE_1 SUPERJOY DANCE_STEP DANCE_DISCO_1 "
               "DANCE_SIMPLE_3 DANCE_SIMPLE_2 DANCE_SIMPLE_1 DANCE_11 DANCE_10_RIGHT DANCE_10_LEFT DANCE_9 DANCE_5 "
               "DANCE_4 DANCE_3 DANCE_2 DANCE_1 SHOWER GIGGLES")) {
        animator->SetBool(name, true);
        EXPECT_EQ(StateAfter(0.3f), name);
        // Four seconds are longer than a pass of the dances, at most 3 by the check below, so a
        // loop that restarted itself through a transition would be caught.
        EXPECT_FALSE(StepUntil([&] { return animator->IsInTransition(); }, 4)) << name;
        if (name.starts_with("DANCE")) EXPECT_NEAR(animator->CurrentState().length, 2.25f, 0.75f) << name;
    }
}

TEST_F(Characters, WalksStepAndStopAtOnceWhileDancesFinishTheirPass) {
    MakeLetter();
    // The gaits follow one another without a stop, so changes of direction and of speed are
    // covered too.
    for (const int gait : {2, -2, 3, -3, 4, -4, 5}) {
        animator->SetInteger("MOVING", gait);
        StepSeconds(0.3f);
        EXPECT_TRUE(animator->CurrentState().IsTag("MOVING")) << gait;
        // The foot has to rise above 55 and then drop below 32, each within a second; a walk that
        // slides along without lifting the leg fails.
        EXPECT_TRUE(StepUntil([&] { return Part("LEG_LEFT_LOW1")->Position().y > 55; }, 1)) << gait;
        EXPECT_TRUE(StepUntil([&] { return Part("LEG_LEFT_LOW1")->Position().y < 32; }, 1)) << gait;
    }
    animator->SetInteger("MOVING", 0);
    EXPECT_EQ(StateAfter(0.05f), "IDLE_0");

    animator->SetBool("DANCE_1", true);
    // One step lets the dance begin before its flag is cleared; otherwise there would be no pass
    // to finish.
    Step();
    animator->SetBool("DANCE_1", false);
    // Still dancing after 1.8 seconds and at rest by 2.2, so clearing the flag lets the current
    // pass end. A walk stops within 0.05 seconds.
    EXPECT_EQ(StateAfter(1.8f), "DANCE_1");
    EXPECT_EQ(StateAfter(0.4f), "IDLE_0");
}

TEST_F(Characters, PeekingCarriesTheBodyOutAndBack) {
    MakeLetter();
    // Taken once for all four peeks, so a body that does not come fully back also spoils the
    // rounds after it.
    const Vector3 home = Part("BONES")->Position();
    const std::pair<const char*, Vector3> peeks[] = {{"PICABOO_L", {500, 0, 0}},
                                                     {"PICABOO_R", {-500, 0, 0}},
                                                     {"PICABOO_UL", {0, -500, 0}},
                                                     {"PICABOO_UR", {0, -500, 0}}};
    for (const auto& [name, offset] : peeks) {
        animator->SetInteger(name, 1);
        StepSeconds(2);
        EXPECT_TRUE(animator->CurrentState().IsTag(name));
        EXPECT_LT(Vector3::Distance(Part("BONES")->Position(), home + offset), 1) << name;
        // The way back is asked for with -1, not with 0.
        animator->SetInteger(name, -1);
        EXPECT_EQ(StateAfter(1.5f), "IDLE_0");
        EXPECT_LT(Vector3::Distance(Part("BONES")->Position(), home), 1) << name;
    }
}

TEST_F(Characters, CoversHideTheWidestLetterUntilTheyRise) {
    for (const std::string cover : {"BOX", "HAT", "FAN"}) {
        Make("Letters/Live/Live_W");
        // Compares the meshes as a whole, limbs included, with the cover's outline; depth is left
        // out.
        const auto hidden = [&] {
            return Encloses(BoundsOf(Part(cover + "_CONTROL")), BoundsOf(Part("MESHES_FINAL")));
        };
        for (const std::string& play : Words("_APPEAR _IDLE_1 _IDLE_2 _IDLE_3 _IDLE_4 _VISIBLE _PUT_ON")) {
            EXPECT_TRUE(animator->Play(cover + play, Animator::kAllLayers));
            // The cover plays on other layers while the base layer stays at rest, so a covered
            // letter can still be animated there.
            EXPECT_EQ(StateAfter(2.2f), "IDLE_0");
            EXPECT_TRUE(hidden()) << cover << play;
        }
        animator->SetTrigger(cover + "_RISE");
        StepSeconds(0.5f);
        // Read half a second into the rise, while that state is still the current one: the box
        // takes 1.583 seconds, the hat and the fan 1.083.
        EXPECT_NEAR(animator->CurrentState(kHidingLayer).length, cover == "BOX" ? 1.583f : 1.083f, 0.001f);
        StepSeconds(1.5f);
        EXPECT_GT(BoundsOf(Part("BODY")).Size().y, 560);
        // After the rise the box keeps its scale and stays in view, whereas the hat and the fan
        // are scaled away.
        EXPECT_EQ(Part(cover + "_CONTROL")->LocalScale().x > 0, cover == "BOX");
    }
}

TEST_F(Characters, LimbsTuckInByTriggerOrInBoxesByNumber) {
    MakeLetter();
    // Steps first and measures afterwards, so each call moves time on. Limbs count as shown once
    // they reach beyond the body's outline.
    const auto limbsShowAfter = [&](float seconds) {
        StepSeconds(seconds);
        return !Encloses(BoundsOf(Part("BODY")), BoundsOf(Part("LIMBS")));
    };
    animator->SetTrigger("APPEARANCE_DEFAULT");
    EXPECT_FALSE(limbsShowAfter(0.05f));
    animator->SetTrigger("APPEARANCE");
    EXPECT_TRUE(limbsShowAfter(2));

    animator->SetController(Resources::Load<AnimatorController>("AnimationController_boxes"));
    // In this controller APPEARANCE is a number and not a trigger: 2 and 3 tuck the limbs in, 1
    // brings them out, and 0 keeps what was there. That is why 0 appears twice, hidden after 2 and
    // shown after 1.
    for (const auto& [value, shown] : {std::pair{2, false}, {0, false}, {3, false}, {1, true}, {0, true}}) {
        animator->SetInteger("APPEARANCE", value);
        EXPECT_EQ(limbsShowAfter(2), shown) << value;
    }
}

TEST_F(Characters, EveryCopyOfTheControllerHasItsLayersAndTurnsTheEyes) {
    MakeLetter();
    for (const std::string& path : Words("Letters/letter Letter_platforms_anims Animators/Letter_anim_elevators "
                                         "Animators/Letter_anim_rockets Animators/AnimationController_fireworks")) {
        animator->SetController(Resources::Load<AnimatorController>(path));
        std::vector<float> weights;
        for (int layer = 0; layer < animator->LayerCount(); ++layer) weights.push_back(animator->LayerWeight(layer));
        // Eleven layers in a fixed order, checked through their weights. Code addresses layers by
        // index, as kHidingLayer does with 4, so the copies have to agree.
        EXPECT_THAT(weights, ElementsAre(1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1)) << path;
        Step();
        // Measured after a step under the new controller, so the shift below comes from the
        // parameter and not from the swap.
        const float ahead = Part("LOOK_L")->LocalPosition().x;
        animator->SetFloat("EYES_DIRECTOIN_X", 1);
        Step();
        EXPECT_GT(Part("LOOK_L")->LocalPosition().x, ahead + 8) << path;
    }
}

TEST_F(Characters, OlderLettersPlayClipsAndCanBeStrippedToTheirGlyph) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(letter);
        Make(std::string("Prefabs/Characters.Letters/") + letter);
        const auto player = root->GetChild(0)->GetComponent<ClipPlayer>();
        EXPECT_EQ(player->ClipCount(), 18);
        EXPECT_TRUE(player->GetComponent<BoxCollider>());
        // Taken before the clip starts; 0.3 seconds later the same part must be more than 100
        // higher.
        const Vector3 held = Part("R_R_3")->GetChild(0)->Position();
        player->Play("HEAD_RADOST");
        StepSeconds(0.3f);
        EXPECT_GT(Part("R_R_3")->GetChild(0)->Position().y, held.y + 100);

        // Switching off the head, arms and legs must leave a single active renderer, the glyph.
        // The search below skips inactive objects, as it is called without the true that BoundsOf
        // passes.
        for (const std::string& part : Words("HEAD RUKA_R RUKA_L NOGA_R NOGA_L"))
            Part(part + "_CONTROL")->sceneObject->SetActive(false);
        EXPECT_THAT(root->GetComponentsInChildren<Renderer>(),
                    ElementsAre(Part("TELO")->Find("LETTER")->GetChild(0)->GetComponent<Renderer>()));
    }
}

TEST_F(Characters, WordCharactersComeInFromEveryEdgeAndOtherwiseKeepStill) {
    const auto paths = Resources::Store().List("Characters", typeid(Template));
    EXPECT_GE(paths.size(), 26);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Make(path);
        const auto control = root->GetChild(0);
        const auto player = control->GetComponent<ClipPlayer>();
        Step();
        // A character must not start a clip by itself when it appears.
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_GT(control->GetComponent<BoxCollider>()->size.y, 300);
        for (const std::string& side : Words("_L _R _UF _UL _UR _DF _DL _DR")) {
            // The direction from the edge towards the middle. Suffixes that start with U or D
            // count by height alone, so _UL and _UR both come down and _DL and _DR both come up.
            const Vector3 inward = side == "_L"     ? Vector3::Right()
                                   : side == "_R"   ? -Vector3::Right()
                                   : side[1] == 'D' ? Vector3::Up()
                                                    : -Vector3::Up();
            // The clip is named after the node, with _CONTROL replaced by the suffix of the side.
            ASSERT_TRUE(player->Play(Text::Replace(control->sceneObject->name, "_CONTROL", side)));
            // Applies the clip's first pose at once, without letting time pass, so the bounds show
            // where the entrance begins.
            player->Sample();
            const Bounds outside = BoundsOf(control);
            // Takes the larger of both corners because the direction may be negative. For _R, a
            // box from x 100 to 400 gives -100 and -400, so even its nearest edge is still
            // outside.
            EXPECT_LT(std::max(Vector3::Dot(outside.Min(), inward), Vector3::Dot(outside.Max(), inward)), 0) << side;
            StepSeconds(1);
            EXPECT_GT(Vector3::Dot(control->Position(), inward), 100) << side;
        }
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
