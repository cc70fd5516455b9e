/*
 * Plays the drawing game through simulated fingers, running frames while it waits for what the
 * game shows. It reads the scene by looking up objects and components, turns painting pixels into
 * screen points, and taps or slides there. The full play goes from the opening through wrong
 * moves, the hint hand and a pencil taken mid-stroke to the zones and the letter. The order
 * matters: the early checks expect a zone without paint, so the colouring has to come after them.
 * A check that fails throws Stuck with the reason.
 */
#include "games/drawing/tests/support/drawing_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/scene/frame.h"
#include "games/drawing/scenes.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/older/scene_objects.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

using Zelk::ToolKit::LegacyDrawing::DrawableHintAnimator;

// These are upper limits for waits, in game seconds, not fixed delays: a wait ends as soon as its
// condition holds.
constexpr float kOpeningSeconds = 20;
constexpr float kZoneSeconds = 20;
constexpr float kEndSeconds = 30;
/// A measure runs on the thread pool while the frames go on: a play-through without drawing steps many frames in its
/// time.
constexpr float kMeasureSeconds = 15;
// The time for one sweep across a row. Moving on to the start of the next row takes a third of it.
constexpr float kRowSeconds = 0.6f;
// The entries must equal the names of the pencil objects, since the palette is searched by them.
const char* const kColours[] = {"RED", "BLUE", "YELLOW", "GREEN", "ORANGE", "VIOLET", "PINK"};

// Runs whole frames, so the time is rounded up to a full step; zero or less runs none.
void StepSeconds(float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

using Engine::Players::StepUntil;

// Returns the first match, or an empty reference when there is none, which callers have to test.
// The object search below works the same way, so with duplicate names the first one listed wins.
template <class T>
Ref<T> Find() {
    for (const Ref<T>& each : Zelk::Modules::ToolKit::Scenario::SceneObjects::Components<T>(false)) return each;
    return {};
}

Ref<SceneObject> Named(std::string_view name) {
    for (const Ref<SceneObject>& each : Zelk::Modules::ToolKit::Scenario::SceneObjects::Objects(true)) {
        if (each->name == name) return each;
    }
    return {};
}

/// The screen point of a painting pixel of the zone.
Vector2 OnZone(ContourDrawable& zone, Vector2 pixels) {
    const Rect r = zone.DrawingZoneFullRect();
    const ToolKit::Int2D size = zone.PaintingTextureSize();
    // Adding 0.5 aims at the middle of the pixel: on a picture 100 pixels wide over a rectangle
    // from -50 to 50, pixel 0 lands at -49.5. Nothing is clamped, so pixels outside the picture
    // give points beside the zone, which the wrong moves rely on.
    const Vector2 local(r.x + r.width * (pixels.x + 0.5f) / static_cast<float>(size.X),
                        r.y + r.height * (pixels.y + 0.5f) / static_cast<float>(size.Y));
    return Fingers::ScreenPoint(zone.sceneObject->transform->TransformPoint(Vector3(local.x, local.y, 0)));
}

/// Whether a painting pixel lies in the area to paint.
bool Paintable(ContourDrawable& zone, int x, int y) {
    const auto area = zone.PaintableArea();
    // The area may not exist yet, and then no pixel counts as paintable. Otherwise a value of 128
    // or more, the upper half of a byte, is inside.
    return area && area->Get(x, y, 0) >= 128;
}

// Looks for stored tiles, not at pixels. A missing canvas, a missing tile map and an empty one all
// mean no paint.
bool HasPaint(const ContourDrawable& zone) {
    return zone.Canvas() && zone.Canvas()->Tiles && !zone.Canvas()->Tiles->empty();
}

}  // namespace

Ref<ContourDrawable> DrawingPlayer::OpenZone() {
    for (const Ref<ContourDrawable>& zone :
         Zelk::Modules::ToolKit::Scenario::SceneObjects::Components<ContourDrawable>(false)) {
        // All four conditions are needed before a touch makes sense. While a zone still fades in
        // or lacks its template or mask, it doesn't count as open, so waits on this function go
        // on.
        if (zone->DrawingEnabled() && zone->FadeAlpha >= 1 && zone->HasTemplate() && zone->HoldsMask()) return zone;
    }
    return {};
}

// The controller alone is not enough: the draw button has to be active too, because the scene
// shows its buttons later than it opens.
bool DrawingPlayer::InChooseScene() {
    const Ref<ChooseSceneController> choose = Find<ChooseSceneController>();
    return choose && choose->drawBtn && choose->drawBtn->sceneObject->ActiveInHierarchy();
}

bool DrawingPlayer::InLettersGame() {
    const Ref<LettersGameController> game = Find<LettersGameController>();
    return game && game->IsDrawing();
}

bool DrawingPlayer::Finished() {
    const Ref<LettersGameController> game = Find<LettersGameController>();
    return game && game->Finished();
}

// A pencil missing from the palette is reported at once. One that exists but can't be touched yet
// gets five seconds. Afterwards the settings must say that the marker is no eraser.
void DrawingPlayer::TakePencil(const std::string& colour) {
    const Ref<SceneObject> pencil = Named(colour);
    if (!pencil) throw Stuck("the palette has no pencil " + colour);
    StepUntil("the pencil to be in reach", [&] { return Fingers::CanReach(pencil); }, 5);
    Fingers::Tap(pencil);
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    StepUntil("the pencil to be taken", [&] { return settings && !settings->MarkerIsEraser; }, 2);
}

bool DrawingPlayer::Paint(ContourDrawable& zone, float reach, float height) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const auto metadata = zone.deriv_info.Metadata();
    if (!zone.HoldsMask() || !settings || !metadata) return false;
    const ToolKit::Int2D size = zone.PaintingTextureSize();
    // The average radius is a share of the picture's shorter side. With a scale of 1, a share of
    // 0.05 and a side of 1000 pixels the radius is 50.
    const float radius = settings->MarkerScale * metadata->AverageRadius * static_cast<float>(std::min(size.X, size.Y));
    // Rows lie 1.3 radii apart, less than the stroke's width of two, so neighbours overlap: a
    // radius of 50 gives a step of 65 and 35 pixels of overlap. The minimum of 4 keeps a tiny
    // radius from giving a step of 0, which would stall the loop and divide by zero below.
    const int step = std::max(4, static_cast<int>(radius * 1.3f));
    bool any = false;
    bool down = false;
    const float top = height * static_cast<float>(size.Y);
    // The zone is asked again before each row, since the slides run frames in which the game may
    // close it.
    for (int y = step / 2; static_cast<float>(y) < top && zone.DrawingEnabled(); y += step) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < size.X; ++x) {
            if (Paintable(zone, x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        // A row with nothing to paint is skipped with the finger still down. Gaps inside a row are
        // crossed, because only its first and last paintable pixels count.
        if (first < 0) continue;
        const float middle = (static_cast<float>(first) + static_cast<float>(last)) / 2;
        // A finger goes on a little past the rim, where the zone clips the paint, as a child's does.
        const float half = (static_cast<float>(last - first) / 2 + radius * 0.6f) * reach;
        // As y starts at half a step, y / step is the row's index. Odd rows run leftward, so the
        // finger goes back and forth in one unbroken stroke.
        const bool leftward = ((y / step) % 2) != 0;
        const Vector2 from(leftward ? middle + half : middle - half, static_cast<float>(y));
        const Vector2 to(leftward ? middle - half : middle + half, static_cast<float>(y));
        if (!down) {
            // The stroke begins on the zone itself, never on a button that the rim passes under.
            Vector2 start = from;
            const auto& overInterface = ContourDrawable::PressBlocker();
            // Each try covers a fifth of the remaining way to the middle of the row: 130 pixels
            // away becomes 104, then 83. Twenty tries leave about one percent, so the search ends
            // even if the whole way is blocked.
            for (int k = 0; k < 20 && overInterface && overInterface(OnZone(zone, start)); ++k) {
                start = start + (Vector2(middle, static_cast<float>(y)) - start) * 0.2f;
            }
            Fingers::Down(OnZone(zone, start));
            Fingers::Slide(OnZone(zone, from), kRowSeconds / 3);
            down = true;
        } else {
            Fingers::Slide(OnZone(zone, from), kRowSeconds / 3);
        }
        Fingers::Slide(OnZone(zone, to), kRowSeconds);
        any = true;
    }
    // The finger is lifted even when the zone closed during the stroke, so no press is left over
    // for the next step.
    if (down) Fingers::Up();
    return any;
}

void DrawingPlayer::PlayToTheEnd() {
    // The game may open with the choose scene or directly with a zone, so either one ends the
    // wait.
    StepUntil("the game to open", [] { return InChooseScene() || OpenZone(); }, kOpeningSeconds);
    if (InChooseScene()) {
        const Ref<ChooseSceneController> choose = Find<ChooseSceneController>();
        StepUntil("the draw button", [&] { return Fingers::CanReach(choose->drawBtn->sceneObject); }, 5);
        Fingers::Tap(choose->drawBtn->sceneObject);
        StepUntil("a zone to open", [] { return static_cast<bool>(OpenZone()); }, kOpeningSeconds);
    }
    MakeWrongMoves();
    IdleForTheHint();
    PressAPencilMidStroke();
    ColourTheZones();
    ColourTheLetter();
}

void DrawingPlayer::MakeWrongMoves() {
    const Ref<ContourDrawable> zone = OpenZone();
    if (!zone) throw Stuck("no zone is open");
    // Kept to be compared exactly at the end: a move that paints nothing must not shift the value
    // at all. The zone must have no paint when this starts, or the check for paint would blame
    // these moves.
    const float before = zone->Completeness;
    const ToolKit::Int2D size = zone->PaintingTextureSize();
    // From a pencil across the zone: a press that begins on the interface never paints.
    const Ref<SceneObject> pencil = Named("GREEN");
    if (!pencil) throw Stuck("the palette has no green pencil");
    Fingers::Down(Fingers::ScreenPoint(pencil));
    Fingers::Slide(OnZone(*zone, Vector2(static_cast<float>(size.X) / 2, static_cast<float>(size.Y) / 2)), 0.5f);
    Fingers::Up();
    // Outside the zone's picture, beside it.
    Fingers::Down(OnZone(*zone, Vector2(-80, -80)));
    Fingers::Slide(OnZone(*zone, Vector2(-80, static_cast<float>(size.Y) + 60)), 0.5f);
    Fingers::Up();
    if (HasPaint(*zone)) throw Stuck("a wrong move painted the zone");
    if (zone->Completeness != before) throw Stuck("a wrong move changed the completeness");
}

void DrawingPlayer::PressAPencilMidStroke() {
    const Ref<ContourDrawable> zone = OpenZone();
    if (!zone) throw Stuck("no zone is open");
    const ToolKit::Int2D size = zone->PaintingTextureSize();
    // Along the row nearest the middle that has something to paint: a picture's middle row may be all outline.
    int y = size.Y / 2;
    int first = -1;
    int last = -1;
    for (int step = 0; first < 0 && step < size.Y; ++step) {
        // The search goes outward from the middle, alternating sides: with a height of 100 it
        // tries rows 50, 51, 49, 52, 48 and so on. Rows beyond the picture are skipped.
        y = size.Y / 2 + (step % 2 ? (step + 1) / 2 : -(step / 2));
        if (y < 0 || y >= size.Y) continue;
        for (int x = 0; x < size.X; ++x) {
            if (Paintable(*zone, x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
    }
    if (first < 0) throw Stuck("the zone has nothing to paint");
    const auto at = [&](int x) { return OnZone(*zone, Vector2(static_cast<float>(x), static_cast<float>(y))); };
    const Ref<SceneObject> blue = Named("BLUE");
    if (!blue) throw Stuck("the palette has no blue pencil");
    Fingers::Down(at(first));
    Fingers::Slide(at((first + last) / 2), kRowSeconds);
    // The second finger, index 1, presses and lifts while the first stays down, so the stroke is
    // still under way when the pencil changes.
    Fingers::Down(Fingers::ScreenPoint(blue), 1);
    StepSeconds(0.1f);
    Fingers::Up(1);
    Fingers::Slide(at(last), kRowSeconds);
    Fingers::Up();
    StepSeconds(0.5f);
    const Ref<DUIButtonColor> taken = DUIButtonColor::chosenButton();
    if (!taken || taken->sceneObject != blue) throw Stuck("a pencil pressed mid-stroke was not taken");
    if (!HasPaint(*zone)) throw Stuck("the stroke painted nothing");
    const int row = y / zone->Canvas()->TileSize;
    for (const auto& [tile, _] : *zone->Canvas()->Tiles) {
        // One tile row of tolerance allows for the stroke's width crossing a tile border. Paint
        // further off would mean that the stroke followed the second finger to the palette. Paint
        // from earlier strokes would trip this too, so the zone must not have been coloured
        // before.
        if (std::abs(tile.Y - row) > 1) {
            throw Stuck(fmt::format("paint at tile row {}, away from the stroke along row {}", tile.Y, row));
        }
    }
}

// No finger may touch the screen during these waits, since the hand is meant to appear for an idle
// player. It gets 12 seconds to show and 20 to leave.
void DrawingPlayer::IdleForTheHint() {
    StepUntil("a zone to open", [] { return static_cast<bool>(OpenZone()); }, kOpeningSeconds);
    const Ref<DrawableHintAnimator> hint = DrawableHintAnimator::Instance();
    if (!hint) throw Stuck("the scene has no hint hand");
    StepUntil("the hint hand to show itself", [&] { return !hint->HandIsHidden(); }, 12);
    StepUntil("the hint hand to go", [&] { return hint->HandIsHidden(); }, 20);
}

void DrawingPlayer::ColourTheZones() {
    int zones = 0;
    // The limit of 40 rounds ends the play even if the game keeps opening zones. Finished is
    // tested beside the letters game, because that game may already be past its drawing when the
    // loop looks.
    for (int round = 0; round < 40 && !InLettersGame() && !Finished(); ++round) {
        StepUntil(
            "a zone to open, or the letter", [] { return OpenZone() || InLettersGame() || Finished(); }, kZoneSeconds);
        if (InLettersGame() || Finished()) break;
        const Ref<ContourDrawable> zone = OpenZone();
        // The remainder starts the colours over after the seventh, so the eighth zone is RED
        // again.
        TakePencil(kColours[zones % std::size(kColours)]);
        for (int pass = 0; pass < 4 && zone && zone->DrawingEnabled() && !zone->IsComplete; ++pass) {
            // The reach shrinks from 1 to 0.96, 0.92 and 0.88, so later passes turn at other
            // points than the first.
            Paint(*zone, 1.0f - 0.04f * static_cast<float>(pass));
            // A zone that the game closes meanwhile is measured no more.
            StepUntil(
                "the zone to be measured",
                [&] { return !zone || zone->CompletenessIsCalculated || !zone->DrawingEnabled(); }, kMeasureSeconds);
            // Past nearly all the game moves on by itself; short of that, from the second pass on, the next arrow
            // that shows past half pages on, as a child would tap it.
            StepSeconds(1.5f);
            if (!zone->DrawingEnabled() || pass == 0) continue;
            if (const Ref<SceneObject> next = Named("NextArrow"); next && next->ActiveInHierarchy()) {
                Fingers::Tap(next);
                break;
            }
        }
        ++zones;
        // Without this wait the next round could find the same zone still open, and count and
        // colour it again.
        StepUntil("the zone to close", [&] { return !zone || !zone->DrawingEnabled(); }, kZoneSeconds);
    }
    StepUntil("the letters game", [] { return InLettersGame() || Finished(); }, kEndSeconds);
}

// Expects the letters game to be present unless the play has already finished, which is what the
// wait at the end of the zones provides.
void DrawingPlayer::ColourTheLetter() {
    if (Finished()) return;
    const Ref<LettersGameController> game = Find<LettersGameController>();
    const Ref<ContourDrawable> letter = game->DrawableLetter();
    StepUntil("the letter to open", [&] { return letter && letter->DrawingEnabled() && letter->FadeAlpha >= 1; }, 10);
    TakePencil("ORANGE");
    for (int pass = 0; pass < 3 && !game->Finished() && letter->DrawingEnabled(); ++pass) {
        Paint(*letter);
        // Nor is a letter that a pass has finished, whose finale goes on to the win menu.
        StepUntil(
            "the letter to be measured",
            [&] { return !letter || letter->CompletenessIsCalculated || !letter->DrawingEnabled(); }, kMeasureSeconds);
        // The button is tapped only while the game offers it. Tapping hands in the letter;
        // otherwise another pass follows, up to three.
        if (game->CheckIsActive() && game->CheckButton()) Fingers::Tap(game->CheckButton()->sceneObject);
    }
    StepUntil("the finale", [&] { return game->Finished(); }, kEndSeconds);
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
