/*
 * Answers questions about the zones of a step (complete, fading, being drawn on, place on the
 * screen) and switches those zones on and off for painting. It also loads kept paintings and
 * saves, restores and edits the shared settings that a line changes. The queries go through Live,
 * so null and inactive zones do not count. Begin and End belong together: Begin keeps the Looker's
 * enabled flag in the zone, and End sets the Looker from it. No state is held here; it sits in the
 * zones, the settings object and SavedSettings.
 */
#include "toolkit/coloring/draw_sequence.h"

#include <cmath>

#include "engine/render/screen.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/visual/animators/looker.h"

namespace Zelk::ToolKit::Coloring::DrawSequence {

using AnimatorsTools::Looker;

// Keeps the order of the list, so front() of the result is the first live zone, which CameraSize
// and CameraPos take as their reference.
Zones Live(const Zones& zones) {
    Zones live;
    for (const Ref<ContourDrawable>& zone : zones) {
        if (zone && zone->sceneObject->ActiveInHierarchy()) live.push_back(zone);
    }
    return live;
}

// True when no zone is live, as all_of is for an empty range: a step whose zones were all
// deactivated counts as complete. NextOnComplete and IsPainting answer the same way, while the
// any_of queries answer false.
bool AllComplete(const Zones& zones) {
    return std::ranges::all_of(Live(zones), [](const Ref<ContourDrawable>& z) { return z->IsComplete; });
}
bool CompletenessIsCalculated(const Zones& zones) {
    return std::ranges::all_of(Live(zones), [](const Ref<ContourDrawable>& z) { return z->CompletenessIsCalculated; });
}
bool NextOnComplete(const Zones& zones) {
    return std::ranges::all_of(Live(zones), [](const Ref<ContourDrawable>& z) { return z->NextOnComplete; });
}
// The zone furthest behind decides: 0.9, 0.4 and a zone without a template give 0.4.
float TotalCompleteness(const Zones& zones) {
    float least = 1;
    for (const Ref<ContourDrawable>& z : Live(zones)) least = std::min(least, z->HasTemplate() ? z->Completeness : 1.f);
    return least;
}
bool IsDrawing(const Zones& zones) {
    // A zone that is switched off but still living counts as well. DrawRun::Update lets its line
    // finish only after this has turned false.
    return std::ranges::any_of(Live(zones),
                               [](const Ref<ContourDrawable>& z) { return z->IsLiving() || z->DrawingEnabled(); });
}
bool DrawingEnabled(const Zones& zones) {
    return std::ranges::any_of(Live(zones), [](const Ref<ContourDrawable>& z) { return z->DrawingEnabled(); });
}
// Both bounds are strict, so a zone resting at 0 or at 1 is not in transition. One at 0 is not
// painting either, since IsPainting asks for at least 1.
bool IsTransitionary(const Zones& zones) {
    return std::ranges::any_of(Live(zones),
                               [](const Ref<ContourDrawable>& z) { return z->FadeAlpha > 0 && z->FadeAlpha < 1; });
}
bool IsPainting(const Zones& zones) {
    return std::ranges::all_of(Live(zones), [](const Ref<ContourDrawable>& z) { return z->FadeAlpha >= 1; });
}
float CameraSize(const Zones& zones) {
    const Zones live = Live(zones);
    return live.empty() ? 1 : live.front()->CameraSize * live.front()->PixelSize();
}
Vector3 CameraPos(const Zones& zones) {
    const Zones live = Live(zones);
    // Without a live zone the main camera's own position is returned, so a move to this target
    // goes nowhere.
    if (!live.empty()) return live.front()->sceneObject->transform->Position() + live.front()->CameraDiff;
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->transform->Position() : Vector3();
}

Vector2 ScreenSize() { return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())); }

ScreenBox ScreenRect(const Zones& zones) {
    const Vector2 centre = ScreenSize() * 0.5f;
    ScreenBox box{centre, centre};
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return box;
    bool first = true;
    for (const Ref<ContourDrawable>& zone : Live(zones)) {
        // Only a zone with a mesh has a drawing area of its own: one without spans the whole screen.
        if (!zone->HasMesh()) continue;
        const Bounds b = zone->DrawingZoneBounds();
        // All four corners are projected because a rotated zone can have its screen extremes at
        // any of them, not just at Min and Max.
        for (const Vector3 corner : {Vector3(b.Min().x, b.Min().y, 0), Vector3(b.Max().x, b.Min().y, 0),
                                     Vector3(b.Min().x, b.Max().y, 0), Vector3(b.Max().x, b.Max().y, 0)}) {
            const Vector3 s = camera->WorldToScreenPoint(zone->sceneObject->transform->TransformPoint(corner));
            const Vector2 p(s.x, s.y);
            // The first corner replaces the starting point; otherwise the box would always stretch
            // to the screen's centre.
            if (first) box = {p, p};
            first = false;
            box.min = Vector2(std::min(box.min.x, p.x), std::min(box.min.y, p.y));
            box.max = Vector2(std::max(box.max.x, p.x), std::max(box.max.y, p.y));
        }
    }
    return box;
}

Vector2 CamOffsetOf(const Zones& zones) {
    const Vector2 size = ScreenSize();
    const Vector2 centre = ScreenRect(zones).Centre();
    // On a screen 1920 wide, a centre at x = 1440 gives 1440 / 1920 - 0.5 = 0.25. A size of zero
    // gives 0 instead of a division by zero.
    return Vector2(size.x > 0 ? centre.x / size.x - 0.5f : 0, size.y > 0 ? centre.y / size.y - 0.5f : 0);
}

bool Begin(const Zones& zones, float markerScale, float eraserScale) {
    const Zones live = Live(zones);
    for (const Ref<ContourDrawable>& zone : live) {
        SceneObjectExtensions::EnableAllComponents(zone->sceneObject, true);
        zone->SetDrawingEnabled(true);
        // A zone that looks about stands still while it is painted.
        const Ref<Looker> looker = zone->GetComponent<Looker>();
        zone->LookerStateSave = looker && looker->Enabled();
        if (looker) looker->SetEnabled(false);
        if (auto& handler = ContourAnalyzisSettings::DrawingBeginHandler()) handler(*zone);
    }
    // With no live zone the shared scales and the emulated mouse stay untouched.
    if (live.empty()) return false;
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->MarkerScale = markerScale;
        settings->EraserScale = eraserScale;
    }
    // Since live is not empty, zones has a front element, but that may be null, and then the mouse
    // stays where it is.
    if (const Ref<ContourDrawable>& first = zones.front()) {
        if (const Ref<MouseEmulator> mouse = MouseEmulator::Instance()) {
            mouse->sceneObject->transform->SetPosition(
                first->sceneObject->transform->TransformPoint(first->DrawingZoneBounds().center));
        }
    }
    return true;
}

void End(const Zones& zones, int fadeDirection) {
    // Walks the full list because a zone deactivated since Begin would otherwise keep its drawing
    // enabled and its Looker off.
    for (const Ref<ContourDrawable>& zone : zones) {
        if (!zone) continue;
        zone->SetDrawingEnabled(false);
        zone->FadeDirection = fadeDirection;
        if (const Ref<Looker> looker = zone->GetComponent<Looker>()) looker->SetEnabled(zone->LookerStateSave);
        if (auto& handler = ContourAnalyzisSettings::DrawingEndHandler()) handler(*zone);
    }
}

void AutoWin(const Zones& zones) {
    for (const Ref<ContourDrawable>& zone : Live(zones)) zone->AutoWin();
}

void Reset(const Zones& zones) {
    for (const Ref<ContourDrawable>& zone : Live(zones)) zone->ResetDrawable();
}

// Takes inactive zones too: Sequence::Clear drops its entries right after this call and could not
// reach them later.
void MakeUndrawable(const Zones& zones) {
    for (const Ref<ContourDrawable>& zone : zones) {
        if (zone) zone->MakeUndrawable();
    }
}

namespace {

Loaded LoadInto(ContourDrawable& zone, int reset) {
    // Clearing has to come before loading, or a reset of 2 would wipe the painting just loaded.
    if (reset != 0) zone.ResetDrawable();
    if (reset != 1) zone.ForceLoadUserPainting();
    return {1, zone.UserPaintingExists() ? 1 : 0};
}

// Visits the object first and then its children, depth first, without asking whether they are
// active. A zone with two child zones gives handled = 3.
Loaded LoadBelow(const Ref<Transform>& at, int reset) {
    Loaded loaded;
    if (const Ref<ContourDrawable> zone = at->sceneObject->GetComponent<ContourDrawable>())
        loaded += LoadInto(*zone, reset);
    for (int i = 0; i < at->ChildCount(); ++i) loaded += LoadBelow(at->GetChild(i), reset);
    return loaded;
}

}  // namespace

// The object must not be null; LoadPaintings filters nulls out before it calls this. An object
// without a zone adds nothing to either count.
Loaded LoadPaintingsOf(const Ref<SceneObject>& object, bool children, int reset) {
    if (children) return LoadBelow(object->transform, reset);
    const Ref<ContourDrawable> zone = object->GetComponent<ContourDrawable>();
    return zone ? LoadInto(*zone, reset) : Loaded();
}

// A setting that a line overrides must be copied both here and in Restore, or the override
// outlives the line. MarkerColor is not among them, so what EditColour does stays after a Restore.
void SavedSettings::Save(const ContourAnalyzisSettings& s) {
    ZoneFadeDuration = s.ZoneFadeDuration;
    DelayBeforeAccept = s.DelayBeforeAccept;
    MarkerScale = s.MarkerScale;
    EraserScale = s.EraserScale;
    SufficientCompleteness = s.SufficientCompleteness;
    NonstopCompletenessCalculations = s.NonstopCompletenessCalculations;
    MarkerBrushPresetID = s.MarkerBrushPresetID;
    EraserBrushPresetID = s.EraserBrushPresetID;
    PaintMode = s.PaintMode;
}

// Needs an earlier Save; without one it would write the member defaults, such as a
// SufficientCompleteness of 0.
void SavedSettings::Restore(ContourAnalyzisSettings& s) const {
    s.ZoneFadeDuration = ZoneFadeDuration;
    s.DelayBeforeAccept = DelayBeforeAccept;
    s.MarkerScale = MarkerScale;
    s.EraserScale = EraserScale;
    s.NonstopCompletenessCalculations = NonstopCompletenessCalculations;
    s.SufficientCompleteness = SufficientCompleteness;
    s.MarkerBrushPresetID = MarkerBrushPresetID;
    s.EraserBrushPresetID = EraserBrushPresetID;
    s.PaintMode = PaintMode;
}

void EditColour(const Scenario::Args& args, ContourAnalyzisSettings& settings) {
    using Stage = Scenario::Core::Stage<Scenario::NewerGeneration>;
    Color c = Color(settings.MarkerColor);
    const char* names[] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) {
        // A missing word comes back as "x", which is no number, so the default applies: the
        // present value when setting, 0 when adding. With both R and R+ given, the sum counts.
        c[i] = Stage::ParseFloatDefault(Stage::FindArg(&args, names[i], "x"), c[i]);
        c[i] += Stage::ParseFloatDefault(Stage::FindArg(&args, std::string(names[i]) + "+", "x"), 0);
    }
    // Converted only after the RGB words are applied, so the H, S and V words work on their
    // result.
    Vector3 hsv = c.ToHsv();
    const char* hsvNames[] = {"H", "S", "V"};
    for (int i = 0; i < 3; ++i) {
        float& channel = i == 0 ? hsv.x : i == 1 ? hsv.y : hsv.z;
        channel = Stage::ParseFloatDefault(Stage::FindArg(&args, hsvNames[i], "x"), channel);
        channel += Stage::ParseFloatDefault(Stage::FindArg(&args, std::string(hsvNames[i]) + "+", "x"), 0);
    }
    // Hue wraps round instead of being clamped: 1.2 becomes 0.2, and -0.1 becomes 0.9.
    hsv.x -= std::floor(hsv.x);
    settings.MarkerColor = Color32(
        Color::FromHsv(hsv.x, std::clamp(hsv.y, 0.f, 1.f), std::clamp(hsv.z, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

}  // namespace Zelk::ToolKit::Coloring::DrawSequence
