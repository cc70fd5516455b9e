/*
 * Plays the drawing game by touch, frame by frame, and checks what a child sees and hears: camera,
 * pencils, paint, hints, sparkles, voices and the ways out. A first play colours the zones, then
 * the letter, and ends in the win menu; opening the same character again leads to the choose
 * scene, whose game button goes to the letter and whose draw button starts over. DrawingPlayer
 * carries out the long stretches, while the tests wait for a state with a time limit and then look
 * at the live objects. The sound history is shared by the whole run, so a test clears it before
 * counting a clip exactly.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/app.h"
#include "app/core/language/palette.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/maps/theme/words.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_output.h"
#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/drawing/camera.h"
#include "games/drawing/scenes.h"
#include "games/drawing/tests/support/drawing_player.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/contour_metadata.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/audio/sound.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/scene_objects.h"
#include "toolkit/imaging/pixmap.h"
#include "toolkit/scenario/tests/support/script_test.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Draw = Zelk::Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw;
using Zelk::Quorvane::Games::UniversalMap::WordsMinigamesButton;
using Zelk::ToolKit::LegacyDrawing::DrawableHintAnimator;

// Gives the first component of that type, or null if there is none. Null is an ordinary answer
// while a scene is still opening, so tests poll this until it is set. Code that uses the result
// straight away relies on an earlier wait, such as AwaitGame or the one for InLettersGame.
template <class T>
Ref<T> Find() {
    for (const Ref<T>& each : Zelk::Modules::ToolKit::Scenario::SceneObjects::Components<T>(false)) return each;
    return {};
}

// Also finds objects that are switched off: the arrow test gets NextArrow from here while it is
// hidden. If several objects share the name, the first one found is given.
Ref<SceneObject> Named(std::string_view name) {
    for (const Ref<SceneObject>& each : Zelk::Modules::ToolKit::Scenario::SceneObjects::Objects(true)) {
        if (each->name == name) return each;
    }
    return {};
}

/// How loud a looping clip plays, heard once a frame.
struct Ear final : Behaviour {
    std::string clip;
    // The peak since it was last set to 0. A test that listens to a second stroke has to reset it
    // first, or the first stroke would still count.
    float loudest = 0;

    // Gives 0 for a sound that does not exist yet, for one that is stopped and for one that plays
    // at no volume, so a loop kept running silently counts as silence.
    float Now() const {
        const auto sound = Zelk::ToolKit::Audio::FindSound(clip);
        return sound && sound->IsPlaying() ? sound->Volume() : 0;
    }
    void Update() override { loudest = std::max(loudest, Now()); }

    // The clip's name is set after the component is made, but no frame is stepped in between, so
    // the first Update already listens for the right sound.
    static Ref<Ear> For(std::string name) {
        Types::Register<Ear>();
        const Ref<Ear> ear = SceneObject::Create("Ear " + name)->AddComponent<Ear>();
        ear->clip = std::move(name);
        return ear;
    }
};

/// The drawing game, opened through the navigator as the game room opens it.
class DrawingPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}, std::string_view character = "CAT") {
        Drive::Start(options);
        OpenAgain(character);
    }
    // Opens a character in a run that has already started. Tests use it to come back to a coloured
    // character, or to clear the sound history between the start and the opening.
    static void OpenAgain(std::string_view character) {
        Drive::OpenEntry("ABC", character);
        AwaitGame();
    }
    // The ASSERT leaves only this helper when it fails; the calling test goes on to its next line.
    // The same holds for AwaitZone.
    static void AwaitGame() {
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Find<GameController>()); }, 20)) << "the game did not open";
    }
    // Needs an open game, since it goes through the controller and its character without checking
    // either.
    static std::vector<Ref<ContourDrawable>> Zones() {
        return Find<GameController>()->Character()->sceneObject->transform->GetComponentsInChildren<ContourDrawable>(
            true);
    }
    // For a character that opens to be drawn. One that has been coloured before lands in the
    // choose scene, and tests wait for that with InChooseScene instead.
    static void AwaitZone() {
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(DrawingPlayer::OpenZone()); }, 20)) << "no zone opened";
    }
};

TEST_F(DrawingPlayTest, TheCharacterAppearsThePaletteSlidesInTheRainbowIsInHandAndTheCameraFliesToAZone) {
    SoundHistory::Clear();
    Open();
    const Ref<Camera> camera = Camera::Main();
    // The camera's place and size and the red pencil's point on the screen are noted before a zone
    // opens, since the checks after AwaitZone compare against them.
    const Vector3 start = camera->transform->Position();
    const float size = camera->orthographicSize;
    const Ref<SceneObject> red = Named("RED");
    ASSERT_TRUE(red);
    const Vector2 redAtOpening = Fingers::ScreenPoint(red);
    AwaitZone();
    const Ref<DUIManager> palette = Find<DUIManager>();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->PaletteShown());
    EXPECT_GT(Vector2::Distance(Fingers::ScreenPoint(red), redAtOpening), 20) << "the palette slid";
    for (const char* pencil : {"RED", "WHITE", "RAINBOW", "Eraser"}) {
        EXPECT_TRUE(Fingers::CanReach(Named(pencil))) << pencil << " is in reach once the palette is in";
    }
    const Ref<SceneObject> character = Find<GameController>()->Character()->sceneObject;
    ASSERT_TRUE(character->ActiveInHierarchy()) << "the character appears";
    const Vector3 seen = camera->WorldToViewportPoint(character->transform->Position());
    EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << "in view, at " << seen.x << ", " << seen.y;
    const Ref<DUIButtonRainbow> rainbow = Named("RAINBOW")->GetComponent<DUIButtonRainbow>();
    EXPECT_TRUE(rainbow->isSelected) << "the rainbow pencil takes itself";
    EXPECT_EQ(DUIButtonColor::chosenButton().Get(), rainbow.Get());
    EXPECT_FALSE(ContourAnalyzisSettings::Instance()->MarkerIsEraser);
    // A change of place or of size is enough, so a zone that needed only a zoom would also count
    // as a flight.
    EXPECT_TRUE(camera->transform->Position() != start || camera->orthographicSize != size) << "the camera flew";
    EXPECT_GE(SoundHistory::Count("INTRO_cat"), 1) << "the character is introduced";
    EXPECT_GE(SoundHistory::Count("ZONE_0"), 1) << "the first zone is asked for";
}

TEST_F(DrawingPlayTest, PaintGoesOnlyIntoTheZoneColoursAreVoicedAndTheEraserErases) {
    Open();
    AwaitZone();
    DrawingPlayer player;
    player.MakeWrongMoves();
    const Ref<ContourDrawable> zone = DrawingPlayer::OpenZone();
    // Cleared after the wrong moves, so that whatever they played is left out and the exact count
    // of BLUE covers the next tap alone.
    SoundHistory::Clear();
    DrawingPlayer::TakePencil("BLUE");
    StepSeconds(0.5f);
    EXPECT_EQ(SoundHistory::Count("BLUE"), 1) << "the colour says its name";
    EXPECT_EQ(ContourAnalyzisSettings::Instance()->MarkerColor, Color32(0x0a, 0x84, 0xff, 255));
    // Both loops are listened to during both strokes, so each stroke is checked for its own sound
    // and for the absence of the other.
    const Ref<Ear> pencil = Ear::For("pencil_2s-40");
    const Ref<Ear> rub = Ear::For("eraser_rub");
    DrawingPlayer::Paint(*zone, 0.5f);
    EXPECT_GT(pencil->loudest, 0.5f) << "the pencil is heard while it paints";
    EXPECT_LT(rub->loudest, 0.01f) << "the eraser is not";
    StepSeconds(0.2f);
    EXPECT_LT(pencil->Now(), 0.01f) << "and falls silent when the finger stops";
    // The measure of how much is painted comes some time after the stroke, so Completeness is read
    // only once the zone reports it as calculated.
    ASSERT_TRUE(StepUntil([&] { return zone->CompletenessIsCalculated; }, 2));
    const float painted = zone->Completeness;
    EXPECT_GT(painted, 0.05f);
    const Ref<SceneObject> eraser = Named("Eraser");
    Fingers::Tap(eraser);
    StepSeconds(0.3f);
    EXPECT_TRUE(ContourAnalyzisSettings::Instance()->MarkerIsEraser);
    EXPECT_FALSE(DUIButtonColor::chosenButton()) << "no pencil is in hand";
    // The pencil's peak from the first stroke would fail the check below. The eraser's needs no
    // reset, as it has just been shown to be under 0.01.
    pencil->loudest = 0;
    DrawingPlayer::Paint(*zone, 0.5f);
    EXPECT_GT(rub->loudest, 0.5f) << "the eraser is heard while it rubs";
    EXPECT_LT(pencil->loudest, 0.01f) << "the pencil is not";
    ASSERT_TRUE(StepUntil([&] { return zone->CompletenessIsCalculated; }, 2));
    EXPECT_LT(zone->Completeness, painted) << "the eraser took paint away";
}

TEST_F(DrawingPlayTest, PastHalfTheNextArrowShowsNearlyAllMovesOnAndTheBackArrowReopensAZoneWithItsPaint) {
    Open();
    AwaitZone();
    const Ref<ContourDrawable> first = DrawingPlayer::OpenZone();
    const Ref<SceneObject> next = Named("NextArrow");
    EXPECT_FALSE(next->ActiveInHierarchy()) << "no arrow before anything is coloured";
    DrawingPlayer::TakePencil("RED");
    // 0.62 aims between two limits: above 0.5, where the next arrow shows, and below 0.95, where
    // the zone would be left by itself. The two asserts below make sure that the paint landed
    // there before the arrow is awaited.
    DrawingPlayer::Paint(*first, 0.62f);
    ASSERT_TRUE(StepUntil([&] { return first->CompletenessIsCalculated; }, 2));
    ASSERT_GT(first->Completeness, 0.5f);
    ASSERT_LT(first->Completeness, 0.95f);
    ASSERT_TRUE(StepUntil([&] { return next->ActiveInHierarchy(); }, 2)) << "the next arrow shows past half";
    Fingers::Tap(next);
    // OpenZone may give null between two zones. Without the first half of the condition, null
    // would count as different from the first zone and end the wait too early.
    ASSERT_TRUE(StepUntil([&] { return DrawingPlayer::OpenZone() && DrawingPlayer::OpenZone() != first; }, 5));
    const Ref<ContourDrawable> second = DrawingPlayer::OpenZone();
    const Ref<SceneObject> prev = Named("PrevArrow");
    ASSERT_TRUE(StepUntil([&] { return prev->ActiveInHierarchy(); }, 3));
    Fingers::Tap(prev);
    ASSERT_TRUE(StepUntil([&] { return DrawingPlayer::OpenZone() == first; }, 5)) << "the back arrow reopens it";
    EXPECT_GT(first->Completeness, 0.5f) << "with its paint";
    // Nearly all and a second without a touch: it moves on by itself.
    DrawingPlayer::Paint(*first);
    DrawingPlayer::Paint(*first);
    // The clock is read when the last pass has ended, so the time until the zone closes is
    // measured from the end of the touch and not from its beginning.
    const float lifted = Time::Now();
    EXPECT_TRUE(StepUntil([&] { return !first->DrawingEnabled(); }, 5));
    EXPECT_GE(Time::Now() - lifted, 0.95f) << "not before a second without a touch";
    EXPECT_GE(first->Completeness, 0.95f);
    (void)second;
}

/// One walk of the hint hand, frame by frame, as the screen shows it: where the hand is, whether a child sees it
/// (drawn, mostly opaque, on the screen) and whether it is over the current zone's paths.
struct HandWalk {
    int frames = 0;
    int seen = 0;
    // Frames in which the hand is seen further than half the fade distance from the nearest path
    // point. A proper walk leaves this at 0.
    int seenOffPath = 0;
    /// How far the hand went between frames in which it was seen on the paths, and the length of those paths.
    float walkedInSight = 0;
    float pathLength = 0;
    // True if the hand went away by itself, false if the recording ran out of time first.
    bool hidden = false;

    /// Steps while the hand is up, at most `seconds`.
    static HandWalk Record(DrawableHintAnimator& hint, ContourDrawable& zone, float seconds) {
        HandWalk walk;
        const Rect rect = zone.DrawingZoneFullRect();
        const Matrix4x4 toWorld = zone.sceneObject->transform->LocalToWorld();
        std::vector<Vector2> points;
        // Path points are fractions of the zone's full rectangle. With a rectangle that starts at
        // x = -100 and is 400 wide, 0.25 becomes 0.25 * 400 - 100 = 0 in the zone's own space, and
        // toWorld takes it into the scene, where the hand's position is given.
        for (const auto& path : *zone.deriv_info.Metadata()->PaintPaths) {
            for (std::size_t i = 0; i < path.Points.size(); ++i) {
                const Vector2 p = path.Points[i];
                const Vector3 w =
                    toWorld.MultiplyPoint(Vector3(p.x * rect.width + rect.x, p.y * rect.height + rect.y, 0));
                // The length grows only from a path's second point on, so the gap between one
                // path's end and the next one's start is left out. points.back() is still the
                // previous point here, because the new one is added afterwards.
                if (i > 0) walk.pathLength += (Vector2(w.x, w.y) - points.back()).Magnitude();
                points.emplace_back(w.x, w.y);
            }
        }
        const Ref<Renderer> hand = hint.sceneObject->transform->GetComponentInChildren<Renderer>();
        bool wasSeen = false;
        Vector2 last;
        const float end = Time::Now() + seconds;
        while (!hint.HandIsHidden() && Time::Now() < end) {
            EngineTest::Step();
            // The step may be the one that hides the hand; such a frame is not counted, so frames
            // holds only those that ended with the hand up.
            if (hint.HandIsHidden()) break;
            ++walk.frames;
            const Vector3 at = hint.sceneObject->transform->Position();
            const Vector3 screen = Camera::Main()->WorldToScreenPoint(at);
            const auto material = hand->SharedMaterial();
            // The material is tested before its colour is read, as a renderer may have none. A
            // hand exactly on the screen's edge still counts as on it.
            const bool seen = hand->Enabled() && hand->sceneObject->ActiveInHierarchy() && material &&
                              material->GetColor().a >= 0.5f && screen.x >= 0 && screen.y >= 0 &&
                              screen.x <= static_cast<float>(Screen::Width()) &&
                              screen.y <= static_cast<float>(Screen::Height());
            const Vector2 here(at.x, at.y);
            float nearest = std::numeric_limits<float>::infinity();
            // The distance goes to the path points, not to the lines between them. A hand midway
            // between two points 10 apart is 5 away from both, so it counts as on the path only if
            // FadeDistance is at least 10. With no points at all the distance stays infinite.
            for (const Vector2& p : points) nearest = std::min(nearest, (p - here).Magnitude());
            const bool onPath = nearest <= hint.FadeDistance / 2;
            walk.seen += seen;
            walk.seenOffPath += seen && !onPath;
            // Adds the step only if the hand was seen on the paths in this frame and in the one
            // before, so a jump to another path while it is faded adds nothing. This also means
            // that last is not read before it has been set.
            if (seen && onPath && wasSeen) walk.walkedInSight += (here - last).Magnitude();
            wasSeen = seen && onPath;
            last = here;
        }
        walk.hidden = hint.HandIsHidden();
        return walk;
    }
    /// A child sees the hand go along the zone's paths for most of its walk, and never elsewhere.
    void ExpectTraced(const std::string& where) const {
        EXPECT_GT(frames, 60) << where << ": the walk lasts more than a second";
        // Whole-number arithmetic, rounded down: of 61 frames, 183 / 5 = 36 have to show the hand.
        EXPECT_GE(seen, frames * 3 / 5) << where << ": the hand is in sight for most of its walk";
        EXPECT_EQ(seenOffPath, 0) << where << ": the hand is seen only on the zone's paths";
        // Frames in which the hand is too faint add no distance, so the sum may fall short of the
        // full length even when the whole path is walked; 70 percent is asked for.
        EXPECT_GE(walkedInSight, pathLength * 0.7f) << where << ": it goes along the paths in sight";
    }
};

/// The hint hand as a child meets it, on screens of two shapes.
class DrawingHintPlayTest : public DrawingPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(DrawingHintPlayTest, UntouchedTheHandWalksTheZonesPathsInSightAndATouchSendsItAway) {
    Open({.size = GetParam()});
    AwaitZone();
    const Ref<DrawableHintAnimator> hint = DrawableHintAnimator::Instance();
    ASSERT_TRUE(hint);
    const Ref<ContourDrawable> zone = DrawingPlayer::OpenZone();
    StepSeconds(4);
    EXPECT_TRUE(hint->HandIsHidden()) << "not before five seconds";
    // Four seconds have gone by already, so three more reach seven, past the five-second wait.
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
    EXPECT_EQ(hint->Current().Get(), zone.Get());

    // A touch while the hand walks sends it away; untouched, it comes back ten seconds later and walks all the paths.
    const HandWalk begun = HandWalk::Record(*hint, *zone, 1.5f);
    // The recording has to end by its time limit with the hand still up; otherwise the touch below
    // would not be one that interrupts a walk.
    EXPECT_FALSE(begun.hidden);
    EXPECT_GT(begun.seen, 0);
    EXPECT_TRUE(zone->Canvas() && zone->Canvas()->Tiles->empty()) << "the hand only shows; it does not paint";
    // The finger goes down where the hand is at that moment, which is over the zone's paths, so
    // this is a touch on the zone as well; the later checks that its hints have ended rest on
    // that. It stays down for two frames so that the game's updates can notice it.
    const auto touch = [&] {
        Fingers::Down(Fingers::ScreenPoint(hint->sceneObject->transform->Position()));
        Step(2);
        Fingers::Up();
    };
    touch();
    EXPECT_TRUE(hint->HandIsHidden()) << "a touch sends it away";
    const float touched = Time::Now();
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 12)) << "the hand comes back";
    // Ten seconds with half a second of slack, so that the five-second wait of the first hint
    // cannot pass for it.
    EXPECT_GE(Time::Now() - touched, 9.5f) << "after the longer wait";
    const HandWalk whole = HandWalk::Record(*hint, *zone, 30);
    whole.ExpectTraced("a whole walk");
    EXPECT_TRUE(whole.hidden) << "the hand goes once it has walked the paths";

    // Once the zone has been made current again, a touch on it, then or before, ends its hints; the next zone has
    // its own, and a touch there ends them too.
    EXPECT_FALSE(StepUntil([&] { return !hint->HandIsHidden(); }, 15)) << "no more hints on the touched zone";
    // Up to three passes, as one may leave gaps. The loop stops as soon as the zone is closed,
    // since the next pass would paint on a zone that no longer takes it.
    for (int pass = 0; pass < 3 && zone->DrawingEnabled(); ++pass) DrawingPlayer::Paint(*zone);
    ASSERT_TRUE(StepUntil([&] { return DrawingPlayer::OpenZone() && DrawingPlayer::OpenZone() != zone; }, 10));
    const Ref<ContourDrawable> next = DrawingPlayer::OpenZone();
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 15)) << "the next zone has hints";
    EXPECT_EQ(hint->Current().Get(), next.Get());
    HandWalk::Record(*hint, *next, 30).ExpectTraced("the next zone's walk");
    // Eight seconds are more than the first hint's five but less than ten, so a hand that came
    // back after the short wait would be caught. The four seconds that follow reach twelve, past
    // the longer wait.
    StepSeconds(8);
    EXPECT_TRUE(hint->HandIsHidden()) << "later hints wait ten seconds";
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 4)) << "untouched, the next zone's hints go on";
    StepSeconds(0.5f);
    touch();
    EXPECT_TRUE(hint->HandIsHidden());
    EXPECT_FALSE(StepUntil([&] { return !hint->HandIsHidden(); }, 15)) << "a touch ends the next zone's hints";
}

// 1280 by 720 is 16:9 and 1024 by 768 is 4:3, so the walk has to stay in sight on a wide screen
// and on a squarer one.
INSTANTIATE_TEST_SUITE_P(Screens, DrawingHintPlayTest, testing::Values(Vector2Int{1280, 720}, Vector2Int{1024, 768}));

TEST_F(DrawingPlayTest, WrongMovesPaintNothingAndThePlayerWinsByTouchThenTheCharacterOpensInTheChooseScene) {
    Open();
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    EXPECT_GE(SoundHistory::Count("LETTER_cat"), 1) << "the letter is asked for";
    EXPECT_GE(SoundHistory::Count("PLAY"), 1);
    // Again in the same run: the child's colours, and the choose scene.
    Drive::OpenEntry("ABC", "CAT");
    ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20)) << "a coloured character opens the choose scene";
    const Ref<GameController> game = Find<GameController>();
    for (const Ref<ContourDrawable>& zone :
         game->Character()->sceneObject->transform->GetComponentsInChildren<ContourDrawable>(true)) {
        EXPECT_TRUE(zone->LoadedUserData()) << zone->sceneObject->name << " shows the child's painting";
    }
    const Ref<ChooseSceneController> choose = Find<ChooseSceneController>();
    Fingers::Tap(choose->gameBtn->sceneObject);
    ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20)) << "the game button goes to the letter";
    // The zones keep their painting in this second play, so only the letter is left to colour
    // before the win menu.
    DrawingPlayer().ColourTheLetter();
    Drive::AwaitWinMenu();
}

/// Colours the letter with that pencil in passes, tapping the check button once it lights up, until the game takes the
/// letter; gives whether it did.
bool ColourUntilTaken(LettersGameController& game, const std::string& colour) {
    // Kept for the whole function: once a letter is taken, the game's DrawableLetter may give a
    // fresh one, and the answer has to be about the letter that was coloured here.
    const Ref<ContourDrawable> letter = game.DrawableLetter();
    DrawingPlayer::TakePencil(colour);
    for (int pass = 0; pass < 3 && letter->DrawingEnabled(); ++pass) {
        DrawingPlayer::Paint(*letter);
        (void)Engine::EngineTest::StepUntil(
            [&] { return letter->CompletenessIsCalculated || !letter->DrawingEnabled(); }, 15);
        // While too little is coloured the button stays dark and the next pass adds paint. A pass
        // may also end the letter without the button; the wait above lets go in that case too, as
        // no measurement need follow.
        if (game.CheckIsActive()) Fingers::Tap(game.CheckButton()->sceneObject);
    }
    return Engine::EngineTest::StepUntil([&] { return !letter->DrawingEnabled(); }, 3);
}

/// Whether every particle's colour lies between the two colours, or, without a second, is the first.
::testing::AssertionResult ColoursBetween(const ParticleSystem& system, Color from, std::optional<Color> to = {}) {
    // Without this, a system with no particles would pass, as the loop would have nothing to
    // check.
    if (system.ParticleCount() == 0) return ::testing::AssertionFailure() << "no particles";
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        const Color c = particle.color;
        float t = 0;
        if (to) {
            // Along the channel that differs most between the two.
            const Vector4 d = to->ToVector4() - from.ToVector4();
            // Take from (1, 0, 0) and to (0.9, 0.8, 0): the differences are -0.1, 0.8 and 0, so
            // green is chosen. A particle with a green of 0.4 gives t = 0.4 / 0.8 = 0.5 and has to
            // be close to (0.95, 0.4, 0). The widest channel gives the steadiest t, and the
            // division needs two colours that differ in red, green or blue.
            const int channel = std::fabs(d.x) >= std::fabs(d.y) && std::fabs(d.x) >= std::fabs(d.z) ? 0
                                : std::fabs(d.y) >= std::fabs(d.z)                                   ? 1
                                                                                                     : 2;
            const float span = channel == 0 ? d.x : channel == 1 ? d.y : d.z;
            const float from_ = channel == 0 ? from.r : channel == 1 ? from.g : from.b;
            const float at = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            t = (at - from_) / span;
        }
        const Color expected = to ? Color::Lerp(from, *to, t) : from;
        // A little room for rounding: t may lie 0.01 outside the range, and the colour may be 0.02
        // away from the expected one, measured over all four channels, so a wrong alpha fails too.
        if (t < -0.01f || t > 1.01f || (c.ToVector4() - expected.ToVector4()).Magnitude() > 0.02f) {
            return ::testing::AssertionFailure() << "a particle of " << c.ToHexRgba() << " against " << from.ToHexRgba()
                                                 << (to ? " to " + to->ToHexRgba() : "");
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DrawingPlayTest, TheLetterComesInSparklesOfItsColourGroupAndGoesInSparklesOfItsOwnColours) {
    Open();
    AwaitZone();
    const Ref<PersInfo> character = Find<GameController>()->Character();
    // Noted before the colouring, because the character is later put under another parent and the
    // check below is that this did not shift it.
    const Vector3 standing = character->transform->Position();
    DrawingPlayer().ColourTheZones();
    ASSERT_TRUE(DrawingPlayer::InLettersGame());
    const Ref<LettersGameController> game = Find<LettersGameController>();
    EXPECT_EQ(character->transform->Parent()->sceneObject->name, "PersBounce") << "the character bounces in its holder";
    EXPECT_LT((character->transform->Position() - standing).Magnitude(), 0.01f) << "where it stood";

    // The plain letter's colour group gives the sparkles' colours; they twinkle over the letter.
    const Ref<LetterInfo> info = game->PlainLetter()->GetComponent<LetterInfo>();
    ASSERT_TRUE(info);
    // CAT begins with C, so the group is worked out from the palette's colour for that letter and
    // no group has to be written into the test.
    EXPECT_EQ(info->colorGroup, LetterInfo::ColorGroupOf(App::Palette().ColorFor("C")));
    const Ref<ParticleSystem> before = game->particleSystemObjectBeforeDrawing;
    ASSERT_TRUE(before && before->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(before->IsEmitting());
    const auto [first, second] = LettersGameController::SparkleColours(info->colorGroup);
    EXPECT_TRUE(ColoursBetween(*before, first, second));
    const Bounds letterBox = VuruzCam2::BoundOf({game->PlainLetter()}, false);
    EXPECT_LT((before->transform->Position() - (letterBox.center + Vector3(0, 0, 10))).Magnitude(), 0.5f)
        << "behind the middle of the letter";
    EXPECT_NEAR(before->transform->LocalScale().x, letterBox.extents.x, 1);
    // Their sizes follow the camera's zoom against the screen's design height, once.
    const float zoom = Camera::Main()->orthographicSize / 768;
    ASSERT_NE(zoom, 1) << "a zoom that tells scaled sizes from the template's";
    // Reads the start size from the first system under the template, which has not been scaled and
    // so gives the size to compare with.
    const auto sizeOf = [](const Ref<SceneObject>& system) {
        return system->transform->GetComponentsInChildren<ParticleSystem>(true)[0]->main.startSize;
    };
    const MinMaxCurve twinkle = sizeOf(Resources::LoadTemplate("DrawABC/LetterTwinkle"));
    // With a camera size of 384 the zoom would be 0.5, and a template size of 20 should come out
    // as 10. Scaling twice would give 5, which the tolerance would not let through.
    EXPECT_NEAR(before->main.startSize.min, twinkle.min * zoom, 1e-6f);
    EXPECT_NEAR(before->main.startSize.max, twinkle.max * zoom, 1e-6f);
    EXPECT_TRUE(StepUntil([&] { return !before->IsEmitting(); }, 1)) << "they stop as the colouring begins";

    // Coloured, the letter bursts into sparkles of its average colour and fades away, and a fresh one waits.
    SoundHistory::Clear();
    // The letter and its object are taken before the colouring, because afterwards DrawableLetter
    // leads to the fresh letter while the old one still has to be followed until it is gone.
    const Ref<ContourDrawable> letter = game->DrawableLetter();
    const Ref<SceneObject> coloured = letter->sceneObject;
    ASSERT_TRUE(ColourUntilTaken(*game, "GREEN")) << "the letter is done";
    // Colour and area are read as soon as the letter is taken, while it still exists; they are
    // compared later with the sparkles and with the fresh letter. The sparkles are expected at an
    // alpha of 0.8, whatever the letter's own is.
    const Color average = Color(letter->AverageColor()).WithAlpha(0.8f);
    const Rect area = letter->DrawingZoneFullRect();
    EXPECT_GT(average.g, average.r) << "green, as it was coloured";
    const Ref<ParticleSystem> after = game->particleSystemObjectAfterDrawing;
    ASSERT_TRUE(after && after->sceneObject->ActiveInHierarchy());
    const auto systems = after->sceneObject->transform->GetComponentsInChildren<ParticleSystem>(true);
    // Has to stop the test when it fails, since the lines below read the first two entries by
    // index.
    ASSERT_GE(systems.size(), 2u) << "the finale has a system below it";
    const Ref<SceneObject> finale = Resources::LoadTemplate("DrawABC/LetterFinale");
    const auto finaleSystems = finale->transform->GetComponentsInChildren<ParticleSystem>(true);
    // Each of the two is compared with its own counterpart in the template, so a finale in which
    // only the topmost system was scaled would fail.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(systems[i]->main.startSize.max, finaleSystems[i]->main.startSize.max * zoom, 1e-6f) << i;
    }
    ASSERT_TRUE(StepUntil([&] { return systems[0]->ParticleCount() > 0 && systems[1]->ParticleCount() > 0; }, 1.5f));
    EXPECT_GE(SoundHistory::Count("magic"), 1) << "with its sound";
    for (const Ref<ParticleSystem>& each : systems) EXPECT_TRUE(ColoursBetween(*each, average));
    const Ref<Renderer> shown = coloured->GetComponent<Renderer>();
    ASSERT_TRUE(shown);
    // The renderer belongs to the coloured letter, so its fading is watched here, before the wait
    // for that letter's removal.
    EXPECT_TRUE(StepUntil([&] { return shown->SharedMaterial()->GetColor(PropertyId("_Color")).a < 0.05f; }, 2))
        << "the coloured letter fades out";
    const Ref<ClipPlayer> hop = Named("PICTURE")->GetComponent<ClipPlayer>();
    ASSERT_TRUE(hop);
    EXPECT_TRUE(StepUntil([&] { return hop->IsPlaying("Hop"); }, 3)) << "the character hops for joy";
    // Holding a reference does not keep the object alive: once it is destroyed, the reference
    // tests as false. That is how the test sees the letter leave.
    ASSERT_TRUE(StepUntil([&] { return !coloured; }, 3)) << "and gives way";
    const Ref<ContourDrawable> fresh = game->DrawableLetter();
    ASSERT_TRUE(fresh && fresh != letter);
    EXPECT_EQ(fresh->sceneObject->name, "LetterToColour");
    EXPECT_EQ(fresh->transform->Parent().Get(), game->letterContainer->transform.Get());
    EXPECT_FALSE(fresh->DrawingEnabled());
    EXPECT_EQ(fresh->Completeness, 0);
    // Two frames for the fresh letter to set itself up before its template and area are asked for.
    Step(2);
    EXPECT_TRUE(fresh->HasTemplate()) << "it can be coloured again";
    EXPECT_EQ(fresh->DrawingZoneFullRect(), area) << "as the letter was";
    Drive::AwaitWinMenu();
    EXPECT_GE(SoundHistory::Count("PLAY"), 1) << "the character played";
}

TEST_F(DrawingPlayTest, TheLetterStandsLeftOfTheCharacterAndTheCheckButtonTakesItOnlyPastFourFifths) {
    Open();
    AwaitZone();
    const Ref<PersInfo> character = Find<GameController>()->Character();
    DrawingPlayer().ColourTheZones();
    ASSERT_TRUE(DrawingPlayer::InLettersGame()) << "after the last zone the letter comes";
    const Ref<LettersGameController> game = Find<LettersGameController>();
    const Bounds letterBox = SomeUtils::GetObjectRenderersBoundsWithRotation(game->PlainLetter());
    const Bounds characterBox = SomeUtils::GetObjectRenderersBoundsWithRotation(character->sceneObject);
    // The gap runs from the letter's right side to the character's left side and is 200 units
    // wide, within 1.
    EXPECT_NEAR(characterBox.Min().x - letterBox.Max().x, 200, 1) << "at the character's left";
    EXPECT_NEAR(letterBox.center.y, characterBox.center.y, 1) << "level with it";
    // A character 600 high asks for a letter 500 high, since 600 / 1.2 = 500.
    EXPECT_NEAR(letterBox.Size().y, characterBox.Size().y / 1.2f, 1) << "a little shorter";

    const Ref<ContourDrawable> letter = game->DrawableLetter();
    // Waits until the letter both takes paint and has fully faded in, so that the strokes below do
    // not start too early.
    ASSERT_TRUE(StepUntil([&] { return letter->DrawingEnabled() && letter->FadeAlpha >= 1; }, 10));
    const Ref<SceneObject> check = game->CheckButton()->sceneObject;
    const Ref<Transform> active = check->transform->Find("ACT");
    const Ref<Transform> inactive = check->transform->Find("INACT");
    ASSERT_TRUE(active && inactive);
    // Ends the wait also when the letter is taken, as a closed letter may have no further
    // measurement to wait for.
    const auto measured = [&] {
        return StepUntil([&] { return letter->CompletenessIsCalculated || !letter->DrawingEnabled(); }, 15);
    };

    // A little coloured: the button is grey, and a press on it changes nothing.
    DrawingPlayer::TakePencil("BLUE");
    // Has to stay at or under 0.8, the share above which the check button lights up. The assert
    // two lines down confirms this before the grey button is tried.
    DrawingPlayer::Paint(*letter, 1, 0.3f);
    ASSERT_TRUE(measured());
    ASSERT_LE(letter->Completeness, 0.8f);
    EXPECT_FALSE(game->CheckIsActive());
    EXPECT_TRUE(inactive->sceneObject->ActiveInHierarchy());
    EXPECT_FALSE(active->sceneObject->ActiveInHierarchy());
    Fingers::Tap(check);
    // Sixty frames for a press to take effect, in case the grey button had accepted it after all.
    Step(60);
    EXPECT_TRUE(letter->DrawingEnabled()) << "the letter is not taken yet";

    // Coloured: the button lights up and takes the letter. The finger rests on it while the letter is measured, which
    // keeps the letter from being taken by itself until a second after the finger lifts; it lifts once the button
    // shows active, and the button's press takes the letter well within that second.
    DrawingPlayer::Paint(*letter);
    Fingers::Down(Fingers::ScreenPoint(check));
    ASSERT_TRUE(measured());
    ASSERT_TRUE(StepUntil([&] { return game->CheckIsActive(); }, 1)) << "at " << letter->Completeness;
    EXPECT_GT(letter->Completeness, 0.8f);
    EXPECT_TRUE(active->sceneObject->ActiveInHierarchy());
    EXPECT_FALSE(inactive->sceneObject->ActiveInHierarchy());
    // At sixty frames a second this is 1.5 seconds, longer than the one second after which an
    // untouched letter would be taken.
    Step(90);
    ASSERT_TRUE(letter->DrawingEnabled()) << "not taken while the finger rests";
    // Asks only whether the loop is running, not how loud it is, unlike Ear::Now: between strokes
    // the pencil's loop goes on without being heard, and it has to stop altogether once the letter
    // is taken.
    const auto scratching = [] {
        const auto sound = Zelk::ToolKit::Audio::FindSound("pencil_2s-40");
        return sound && sound->IsPlaying();
    };
    ASSERT_TRUE(scratching()) << "the pencil's loop waits for the next stroke";
    SoundHistory::Clear();
    Fingers::Up();
    // The limit of 0.8 seconds is shorter than the second after which the letter goes by itself,
    // so if this passes, it was the button that took it.
    ASSERT_TRUE(StepUntil([&] { return !letter->DrawingEnabled(); }, 0.8f)) << "the check button takes the letter";
    EXPECT_FALSE(scratching()) << "and the pencil falls silent";
    const Ref<ParticleSystem> after = game->particleSystemObjectAfterDrawing;
    EXPECT_TRUE(StepUntil([&] { return after->ParticleCount() > 0; }, 1.5f)) << "sparkles";
    const Ref<ClipPlayer> hop = Named("PICTURE")->GetComponent<ClipPlayer>();
    EXPECT_TRUE(StepUntil([&] { return hop->IsPlaying("Hop"); }, 4)) << "the coloured character plays";
    Drive::AwaitWinMenu();
    EXPECT_GE(SoundHistory::Count("magic"), 1);
    EXPECT_GE(SoundHistory::Count("PLAY"), 1);
}

TEST_F(DrawingPlayTest, ACharacterWithoutAPlayScriptStillEndsTheGame) {
    Open();
    AwaitZone();
    const Ref<PersInfo> character = Find<GameController>()->Character();
    // A character made without the script that it plays at the end.
    const Ref<Transform> play = character->transform->Find("SCENARIO_PLAY_ABC");
    ASSERT_TRUE(play);
    // Removed while the zones are still being coloured, well before the game looks for it at the
    // end. The win menu has to come all the same, and the log has to name what was not found.
    Destroy(play->sceneObject);
    DrawingPlayer().ColourTheZones();
    DrawingPlayer().ColourTheLetter();
    Drive::AwaitWinMenu();
    EXPECT_TRUE(Logged("Can't Find SCENARIO_PLAY_ABC"));
}

/// Gives the character's play script lines that send the letters game back to colouring, as a script may by the
/// routine's name, and end a while later.
void SendTheLetterBackFromThePlayScript(const Ref<PersInfo>& character, const Ref<LettersGameController>& game) {
    const Ref<Transform> play = character->transform->Find("SCENARIO_PLAY_ABC");
    ASSERT_TRUE(play);
    const Ref<OlderScenarioPlayer> player = play->sceneObject->GetComponent<OlderScenarioPlayer>();
    // The wait keeps the script running for a while after the message, so the letter is opened
    // again before the script reaches its end.
    player->SourceCode = Zelk::ToolKit::Scenario::Source({"send DrawLetterAgain \x03&object=0\x02", "wait 7", "End"});
    // The object=0 in the line above refers to entry 0 of this list. An empty entry has to be
    // added first, so that SetItem has a place to put the letters game's object.
    player->SourceCode->Objects.patches.emplace_back();
    player->SourceCode->Objects.SetItem(0, play->sceneObject, Zelk::ToolKit::Scenario::Object(game->sceneObject.Get()));
}

TEST_F(DrawingPlayTest, AScriptSendsTheLetterBackToColouringAndTheNextPromptPlaysInTwoGamesOfARun) {
    // The count is static and outlasts a single game, so games played earlier in the process would
    // use up the prompt's turns. From 0, rounds 0 and 1 play MAIN_NEXT_ABC once each and round 2
    // does not.
    LettersGameController::_timesIsPlayedVoice = 0;  // as the app starts
    Open();
    AwaitZone();
    DrawingPlayer().ColourTheZones();
    for (int round = 0; round < 3; ++round) {
        // Round 0 comes to the letter by colouring the zones. Later rounds find the character
        // coloured and go through the choose scene.
        if (round > 0) {
            Drive::OpenEntry("ABC", "CAT");
            ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
            Fingers::Tap(Find<ChooseSceneController>()->gameBtn->sceneObject);
        }
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20)) << "round " << round;
        const Ref<LettersGameController> game = Find<LettersGameController>();
        // Done anew in each round, once the letters game is open and before its letter is
        // coloured: the script has to point at this round's game, and it plays after the
        // colouring.
        SendTheLetterBackFromThePlayScript(Find<GameController>()->Character(), game);
        SoundHistory::Clear();
        const Ref<ContourDrawable> coloured = game->DrawableLetter();
        DrawingPlayer().ColourTheLetter();
        Drive::AwaitWinMenu();
        const Ref<ContourDrawable> again = game->DrawableLetter();
        ASSERT_TRUE(again && again != coloured) << "a fresh letter";
        EXPECT_TRUE(again->DrawingEnabled()) << "to colour again, round " << round;
        EXPECT_EQ(again->Completeness, 0);
        EXPECT_TRUE(game->IsDrawing());
        EXPECT_EQ(SoundHistory::Count("MAIN_NEXT_ABC"), round < 2 ? 1 : 0) << "round " << round;
    }
}

/// When the letters game begins, and when its letter to colour shows.
struct LetterWatch final : Behaviour {
    // A negative value means not seen yet, since the clock itself may stand at 0.
    float begun = -1;
    float shown = -1;

    // Keeps only the first frame of each event; later frames leave the values alone. The times are
    // therefore exact to about a frame, which the tolerance of 0.05 seconds in the test allows
    // for.
    void Update() override {
        const Ref<LettersGameController> game = Find<LettersGameController>();
        if (!game) return;
        if (begun < 0) begun = Time::Now();
        const Ref<ContourDrawable> letter = game->DrawableLetter();
        if (shown < 0 && letter && letter->sceneObject->ActiveSelf()) shown = Time::Now();
    }

    // Has to be made before the letters game opens. Made later, it would note its own first frame
    // as the game's beginning.
    static Ref<LetterWatch> Make() {
        Types::Register<LetterWatch>();
        return SceneObject::Create("Letter watch")->AddComponent<LetterWatch>();
    }
};

TEST_F(DrawingPlayTest, TheLetterToColourComesAfterTheLettersVoiceOrWithTheVoicesMutedAfterTheFadesAlone) {
    namespace Older = Zelk::Modules::ToolKit::Scenario;
    auto& voices = Older::AudioController::GetGroup(Older::Audio::GroupName_Voice);
    // Kept so that the volume can be put back: the group is shared, and a muted one would stay
    // muted after this round.
    const float loudness = voices.Volume();
    // The unmuted round has to come first, because the muted one enters through the choose scene,
    // which opens only for a character that has been coloured.
    for (const bool muted : {false, true}) {
        if (muted) {
            Drive::OpenEntry("ABC", "CAT");
            ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
            voices.SetVolume(0);
        } else {
            Open();
            AwaitZone();
        }
        const Ref<LetterWatch> watch = LetterWatch::Make();
        if (muted) {
            Fingers::Tap(Find<ChooseSceneController>()->gameBtn->sceneObject);
        } else {
            DrawingPlayer().ColourTheZones();
        }
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20));
        ASSERT_GE(watch->begun, 0);
        ASSERT_GE(watch->shown, 0);
        const Ref<LettersGameController> game = Find<LettersGameController>();
        const auto voice = AudioBundle::GetAudioClip("LETTER_cat");
        ASSERT_TRUE(voice);
        const float fade = game->letterAlpha->Length();
        // Makes sure that the two rounds expect different times. With a voice shorter than the two
        // fades, the muted round could not show that the voice is left out of the wait.
        ASSERT_GT(voice->Length(), 2 * fade) << "a voice longer than twice the plain letter's fade";
        // With a fade of 1 second and a voice of 3, the letter is due 1.5 + 3 = 4.5 seconds after
        // the game begins, and 1.5 + 2 * 1 = 3.5 seconds when the voices are muted.
        const float expected = 1.5f + (muted ? 2 * fade : voice->Length());
        EXPECT_NEAR(watch->shown - watch->begun, expected, 0.05f) << (muted ? "muted" : "with the voice");
        voices.SetVolume(loudness);
        DrawingPlayer().ColourTheLetter();
        Drive::AwaitWinMenu();
    }
}

/// Marks the letters game's plain letter as a letter with marks beside its body, as its picture's data may.
struct MarkTheLetter final : Behaviour {
    // Tries again in each frame until the plain letter exists, marks it once and then removes its
    // own object. It is put in place before the game button is tapped, so that the mark is there
    // before the colouring begins and the limit is chosen.
    void Update() override {
        const Ref<LettersGameController> game = Find<LettersGameController>();
        if (!game || !game->PlainLetter()) return;
        game->PlainLetter()->GetComponent<LetterInfo>()->IsLetterWithAdditionalSymbols = true;
        Destroy(sceneObject);
    }
};

TEST_F(DrawingPlayTest, ALetterWithMarksBesideItsBodyAsksForNearlyAllOfItColoured) {
    Open();
    AwaitZone();
    DrawingPlayer().ColourTheZones();
    for (const bool marked : {false, true}) {
        if (marked) {
            Drive::OpenEntry("ABC", "CAT");
            ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
            Types::Register<MarkTheLetter>();
            SceneObject::Create("Marks")->AddComponent<MarkTheLetter>();
            Fingers::Tap(Find<ChooseSceneController>()->gameBtn->sceneObject);
        }
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20));
        const Ref<LettersGameController> game = Find<LettersGameController>();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        // Read while the sparkles still show, before the colouring begins, so this is the usual
        // limit that a plain letter has to leave unchanged.
        const float sufficient = settings->SufficientCompleteness;
        // If the usual limit were 0.99 already, a marked letter could not be told from a plain
        // one.
        ASSERT_LT(sufficient, 0.99f);
        // Once the colouring has begun, as the sparkles stop.
        ASSERT_TRUE(StepUntil([&] { return !game->particleSystemObjectBeforeDrawing->IsEmitting(); }, 1.5f));
        EXPECT_EQ(settings->SufficientCompleteness, marked ? 0.99f : sufficient) << (marked ? "marked" : "plain");
        DrawingPlayer().ColourTheLetter();
        Drive::AwaitWinMenu();
    }
}

TEST_F(DrawingPlayTest, TheDrawButtonRepaintsFromTheTemplate) {
    Open();
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    Drive::OpenEntry("ABC", "CAT");
    ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
    const Ref<ChooseSceneController> choose = Find<ChooseSceneController>();
    Fingers::Tap(choose->drawBtn->sceneObject);
    AwaitZone();
    const Ref<ContourDrawable> zone = DrawingPlayer::OpenZone();
    // A zone without a canvas is as white as one whose canvas has no tiles, so either will do.
    EXPECT_TRUE(!zone->Canvas() || zone->Canvas()->Tiles->empty()) << "the zone starts white again";
    DrawingPlayer().ColourTheZones();
    DrawingPlayer().ColourTheLetter();
    Drive::AwaitWinMenu();
}

TEST_F(DrawingPlayTest, TheHomeButtonGoesBackToTheSceneTheGameWasOpenedFrom) {
    Open();
    AwaitZone();
    // The scene to return to is read before the tap, because the controller that knows it goes
    // away with the game's scene.
    const auto parent = Find<GameController>()->SceneParameters()->ParentSceneParameters();
    ASSERT_TRUE(parent);
    const std::string from = QuorvaneSceneUtilities::QuorvaneScenes().at(parent->Scene).SceneAssetName;
    Fingers::Tap(Find<DrawSceneController>()->hmButton->sceneObject);
    EXPECT_TRUE(StepUntil([&] { return Scenes::Active().name == from; }, 20))
        << "home leaves for " << from << ", not an empty screen; now in " << Scenes::Active().name;
}

TEST_F(DrawingPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    // CurrentlyDrawing is asked without naming a game, so a drawing left over from a closed scene
    // would still be reported to the next one. It has to be empty after each way out, early or
    // late.
    LeaveAtEachMoment({.moments = {0.2f, 6.f},
                       .gone = [](float after) { EXPECT_FALSE(Draw::CurrentlyDrawing()) << "after " << after << " s"; },
                       .back =
                           [] {
                               Drive::OpenEntry("ABC", "CAT");
                               AwaitZone();
                           }});
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(DrawingPlayTest, LeavingTheLettersGameAsItOpensInItsFinaleOrAsTheCharacterPlaysLeavesNothingBehind) {
    Open();
    AwaitZone();
    // Decides how far the next play goes: at 0 it is left as the letters game opens, at 1 in the
    // finale and at 2 once the character hops. It is raised at the end of each play, so the
    // messages in gone count from 1 to 3.
    int leaves = 0;
    // Serves both ways in: the first play still has its zones to colour, while later ones start in
    // the choose scene, where back leaves them.
    const auto intoTheLettersGame = [] {
        if (DrawingPlayer::InChooseScene()) {
            Fingers::Tap(Find<ChooseSceneController>()->gameBtn->sceneObject);
        } else {
            DrawingPlayer().ColourTheZones();
        }
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20));
    };
    const auto colourTheLetter = [] {
        ASSERT_TRUE(ColourUntilTaken(*Find<LettersGameController>(), "ORANGE")) << "the finale begins";
    };
    LeaveAtEachMoment({.moments = {-1, -1, -1},
                       .playOut =
                           [&] {
                               intoTheLettersGame();
                               if (leaves >= 1) colourTheLetter();
                               if (leaves >= 2) {
                                   const Ref<ClipPlayer> hop = Named("PICTURE")->GetComponent<ClipPlayer>();
                                   ASSERT_TRUE(StepUntil([&] { return hop->IsPlaying("Hop"); }, 4));
                               }
                               ++leaves;
                           },
                       .gone =
                           [&](float) {
                               EXPECT_FALSE(Find<LettersGameController>()) << "leave " << leaves;
                               EXPECT_FALSE(Draw::CurrentlyDrawing()) << "leave " << leaves;
                               EXPECT_EQ(Scenes::Active().name, "SelectionScene") << "leave " << leaves;
                           },
                       .back =
                           [] {
                               Drive::OpenEntry("ABC", "CAT");
                               ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
                           }});
    // A failed ASSERT inside one of the lambdas ends only that lambda, before the count is raised.
    // This check stops the test if a round was cut short in that way.
    ASSERT_EQ(leaves, 3);
    intoTheLettersGame();
    DrawingPlayer().ColourTheLetter();
    Drive::AwaitWinMenu();
}

TEST_F(DrawingPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    // Without enough touches, reaching the hub again would show nothing.
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(DrawingPlayTest, TheWordsThemesBadgeOpensTheGameOnItsWordsCharacterAndItIsWonByTouch) {
    Drive::Start();
    const Ref<SceneObject> element = OpenTheWordsTheme();
    Ref<WordsMinigamesButton> badge;
    // Goes through all the badges without stopping, so the last match is kept. If none matches,
    // badge stays null and the assert ends the test.
    for (const Ref<WordsMinigamesButton>& each : element->transform->GetComponentsInChildren<WordsMinigamesButton>()) {
        if (each->fullNameMinigame.starts_with("ABC")) badge = each;
    }
    ASSERT_TRUE(badge) << "the first word offers the drawing game";
    EXPECT_EQ(badge->learningElement, "AIRPLANE");
    ASSERT_TRUE(badge->sceneObject->transform->Find("ABC(Clone)")) << "under the drawing game's badge";
    Drive::Tap(badge->sceneObject);
    Drive::AwaitScene("DudovovADU");
    AwaitGame();
    EXPECT_EQ(Find<GameController>()->Character()->pers, PersInfo::Pers::airplane) << "the word's own character";
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

TEST_F(DrawingPlayTest, AReloadMidGameOpensTheSameCharacterAfreshAndItIsWonByTouch) {
    Open({}, "DOG");
    AwaitZone();
    const Ref<ContourDrawable> zone = DrawingPlayer::OpenZone();
    // Copied, because the zone belongs to the scene that the reload replaces; afterwards only the
    // name is left to compare.
    const std::string zoneName = zone->sceneObject->name;
    DrawingPlayer::TakePencil("RED");
    DrawingPlayer::Paint(*zone, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return zone->CompletenessIsCalculated; }, 2));
    // Makes sure that there was paint to lose, or the empty canvas after the reload would prove
    // nothing.
    ASSERT_GT(zone->Completeness, 0.05f);
    AwaitReload(AskForReload(), [] { return static_cast<bool>(DrawingPlayer::OpenZone()); }, 30);
    EXPECT_EQ(Scenes::Active().name, "DudovovADU");
    // The entry goes by the word DOG, while the character that it opens is called puppy in the
    // enumeration.
    EXPECT_EQ(Find<GameController>()->Character()->pers, PersInfo::Pers::puppy);
    const Ref<ContourDrawable> again = DrawingPlayer::OpenZone();
    EXPECT_EQ(again->sceneObject->name, zoneName) << "the first zone again";
    EXPECT_TRUE(!again->Canvas() || again->Canvas()->Tiles->empty()) << "with none of the paint left";
    EXPECT_EQ(again->Completeness, 0);
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

/// How many pixels of the screen, drawn now, are nearly black.
int DarkPixelsOnScreen() {
    // Drawing is switched on for the one frame that is captured and off again afterwards. The step
    // in between has to stay, as it draws the picture that CaptureScreen takes.
    Rendering::SetDrawing(true);
    Drive::Step();
    const std::shared_ptr<Texture> screen = Rendering::CaptureScreen();
    Rendering::SetDrawing(false);
    const Zelk::ToolKit::ImageProcessing::Pixmap<Color32> picture(*screen);
    int dark = 0;
    // A pixel counts if its brightest channel is under 90: (80, 20, 10) does, while (10, 10, 200)
    // does not, however dark it may look.
    for (const Color32 c : picture.Pixels()) dark += std::max({c.r, c.g, c.b}) < 90;
    return dark;
}

TEST_F(DrawingPlayTest, AfterARestartTheColouredCharacterOpensInTheChooseSceneInTheChildsColours) {
    // The colouring and the check are in separate runs, so the painting can reach the second one
    // only through what the first one saved.
    InAnotherRun([] {
        Open({}, "PIG");
        DrawingPlayer().PlayToTheEnd();
        Drive::AwaitWinMenu();
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
    InAnotherRun([] {
        Open({}, "PIG");
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20)) << "a coloured character opens the choose scene";
        for (const Ref<ContourDrawable>& zone : Zones()) {
            EXPECT_TRUE(zone->LoadedUserData()) << zone->sceneObject->name << " shows the child's painting";
        }
        // Under its outlines, which are the only dark lines on the screen.
        StepSeconds(1);
        EXPECT_GT(DarkPixelsOnScreen(), 1500) << "the character's outlines show";
        // Another character has not been coloured: it opens to be drawn.
        OpenAgain("SUN");
        AwaitZone();
        EXPECT_FALSE(DrawingPlayer::InChooseScene());
        // Back to the coloured character after one that has no painting, to see that opening the
        // other did not lose this one's.
        OpenAgain("PIG");
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InChooseScene, 20));
        const Ref<ChooseSceneController> choose = Find<ChooseSceneController>();
        Fingers::Tap(choose->gameBtn->sceneObject);
        ASSERT_TRUE(StepUntil(&DrawingPlayer::InLettersGame, 20)) << "the game button goes to the letter";
        DrawingPlayer().ColourTheLetter();
        Drive::AwaitWinMenu();
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

TEST_F(DrawingPlayTest, ASecondFingerOnAPencilMidStrokeTakesThatPencilAndDrawsNoLineToIt) {
    Open();
    AwaitZone();
    // Red is taken first, so that finding blue in hand afterwards can only come from the second
    // finger.
    DrawingPlayer::TakePencil("RED");
    StepSeconds(0.5f);
    EXPECT_NO_THROW(DrawingPlayer().PressAPencilMidStroke());
    EXPECT_EQ(ContourAnalyzisSettings::Instance()->MarkerColor, Color32(0x0a, 0x84, 0xff, 255)) << "blue is in hand";
    DrawingPlayer().ColourTheZones();
    DrawingPlayer().ColourTheLetter();
    Drive::AwaitWinMenu();
}

/// Every clip that was played, in order, for a failure's message.
std::string PlayedClips() {
    std::string clips;
    for (const PlayedSound& sound : SoundHistory::Played()) clips += sound.clip + " ";
    return clips;
}

TEST_F(DrawingPlayTest, APlayThroughVoicesEachStepInTurnWithItsEffects) {
    Drive::Start();
    // Cleared between the start and the opening, so that the list begins with this game's own
    // clips. That is why the test does not use Open, which does both at once.
    SoundHistory::Clear();
    OpenAgain("CAT");
    DrawingPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    // The character, the rainbow that takes itself, a prompt for each zone, the praise, the letter, its finale's
    // sparkle sound, the hop and the play line, in that order.
    std::vector<std::string> expected{"INTRO_cat", "RAINBOW"};
    const std::size_t zones = Zones().size();
    // Fixes the number of prompts at three, ZONE_0 to ZONE_2. Without it, a character that lost
    // its zones would only shorten the list of expected clips.
    ASSERT_EQ(zones, 3u);
    for (std::size_t zone = 0; zone < zones; ++zone) expected.push_back(fmt::format("ZONE_{}", zone));
    expected.insert(expected.end(), {"PRAISE_cat", "LETTER_cat", "magic", "Hop", "PLAY"});
    std::size_t next = 0;
    // Looks for the expected clips in order and passes over others in between, such as colour
    // names and clicks. Heard A, X, B against expected A, B gives 2, a full match. Heard B, A
    // gives 1, and the message then names B as the clip that did not follow A.
    for (const PlayedSound& sound : SoundHistory::Played()) {
        if (next < expected.size() && sound.clip == expected[next]) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "after " << (next ? expected[next - 1] : "nothing") << " no "
                                     << (next < expected.size() ? expected[next] : "") << " among " << PlayedClips();
    // Each pencil taken says its colour, with the click of a button.
    for (const char* clip : {"RED", "BLUE", "SingleClick"}) {
        EXPECT_GE(SoundHistory::Count(clip), 1) << clip << " among " << PlayedClips();
    }
}

/// Through the driver, at each shape of screen, on several seeds and in each language (on seed 4 a pass finishes the
/// letter while the player waits for it to be measured).
class DrawingEverywhereTest : public PlayTest,
                              public testing::WithParamInterface<std::tuple<Vector2Int, int, std::string>> {};

TEST_P(DrawingEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed, language] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry("ABC");
}

// Three shapes, three seeds and three languages make 27 plays. 2340 by 1080 is about 2.17 to 1,
// the widest of the shapes, and 1024 by 768 is the narrowest.
INSTANTIATE_TEST_SUITE_P(Screens, DrawingEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 4, 7), testing::Values("en", "es", "ru")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
