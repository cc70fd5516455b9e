#pragma once

// What the "draw" commands of both scenario generations share: the queries and switches over a step's zones, the
// settings a line overrides, the sequence that the child pages through, and the line itself. Each generation keeps a
// sequence of its own; its entry type says how to reach an entry's parts through `EntryTraits`.

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/vector.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/core/zelk.h"
#include "toolkit/scenario/core/stage.h"

namespace Zelk::ToolKit::Coloring::DrawSequence {

using Zones = std::vector<Ref<ContourDrawable>>;

/// The zones that are there and active in the hierarchy; every query looks at these alone.
Zones Live(const Zones& zones);
bool AllComplete(const Zones& zones);
bool CompletenessIsCalculated(const Zones& zones);
bool NextOnComplete(const Zones& zones);
/// The least completeness, from 1; a zone without a template counts 1.
float TotalCompleteness(const Zones& zones);
bool IsDrawing(const Zones& zones);
bool DrawingEnabled(const Zones& zones);
bool IsTransitionary(const Zones& zones);
bool IsPainting(const Zones& zones);
float CameraSize(const Zones& zones);
Vector3 CameraPos(const Zones& zones);

/// A rectangle on the screen in pixels.
struct ScreenBox {
    Vector2 min, max;
    Vector2 Centre() const { return (min + max) * 0.5f; }
};
Vector2 ScreenSize();
/// The screen rectangle of the drawing areas of the live zones that have a mesh; a point at the screen's centre when
/// there are none.
ScreenBox ScreenRect(const Zones& zones);
/// Where the rectangle's centre stands, as a share of the screen from its centre.
Vector2 CamOffsetOf(const Zones& zones);

/// Switches the live zones on for painting; whether any was.
bool Begin(const Zones& zones, float markerScale, float eraserScale);
/// Switches every zone off, live or not, fading the given way.
void End(const Zones& zones, int fadeDirection);
void AutoWin(const Zones& zones);
void Reset(const Zones& zones);
void MakeUndrawable(const Zones& zones);

/// The settings that a line overrides while it runs.
struct SavedSettings {
    float ZoneFadeDuration = 0, DelayBeforeAccept = 0, MarkerScale = 1, EraserScale = 1, SufficientCompleteness = 0;
    bool NonstopCompletenessCalculations = false;
    int MarkerBrushPresetID = 0, EraserBrushPresetID = 0;
    PaintModes PaintMode = PaintModes::Alpha;

    void Save(const ContourAnalyzisSettings& settings);
    void Restore(ContourAnalyzisSettings& settings) const;
};

/// Loads the kept paintings into the zones of the objects, and of all below them, inactive ones included, when
/// `children` is set: `reset` 0 loads, 1 only clears, any other clears and loads. Counts the zones handled and those
/// that then show a painting of the child's.
struct Loaded {
    int handled = 0;
    int loaded = 0;
    Loaded& operator+=(Loaded other) {
        handled += other.handled;
        loaded += other.loaded;
        return *this;
    }
};
template <class Objects>
Loaded LoadPaintings(Objects&& objects, bool children, int reset);
/// The same for one object.
Loaded LoadPaintingsOf(const Ref<SceneObject>& object, bool children, int reset);

template <class Objects>
Loaded LoadPaintings(Objects&& objects, bool children, int reset) {
    Loaded loaded;
    for (const Ref<SceneObject>& object : objects) {
        if (object) loaded += LoadPaintingsOf(object, children, reset);
    }
    return loaded;
}

/// The colour words of a line: R, G, B, A set and R+ ... add; then H, S, V and H+ ... in hue, saturation and value.
void EditColour(const Scenario::Args& args, ContourAnalyzisSettings& settings);

/// How the shared code reaches the parts of an entry type; each generation specialises it.
template <class Entry>
struct EntryTraits;

/// One generation's sequence of steps, shared by every line of that generation.
template <class Entry>
class Sequence {
public:
    using Traits = EntryTraits<Entry>;

    struct State {
        std::vector<Entry> entries;
        bool currentlyDrawing = false;
        bool goFurther = false;
        int index = -1;
        bool triggerRandomColor = false;
        bool wereGlobalChanges = false;
        bool flagFinal = false;
        SavedSettings saved;
    };

    static State& Get() {
        static State state;
        return state;
    }

    static Entry* Current() {
        State& state = Get();
        if (state.index < 0 || state.index >= Count()) return nullptr;
        return &state.entries[static_cast<std::size_t>(state.index)];
    }
    static int Count() { return static_cast<int>(Get().entries.size()); }

    static void SetIndex(int value) {
        State& state = Get();
        state.goFurther = value >= Count();
        if (state.entries.empty()) return;
        value = std::clamp(value, 0, Count() - 1);
        if (value == state.index) return;
        if (Entry* old = Current()) old->End(false, value < state.index ? -1 : 1);
        state.index = value;
        Current()->Begin(false);
    }

    static void Next() {
        State& state = Get();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        if (!state.currentlyDrawing || !settings) return;
        // After an "auto" line the sequence may be empty: there is nothing to page to.
        for (int guard = 0; guard <= Count(); ++guard) {
            Entry* entry = Current();
            if (!entry || Traits::TotalCompleteness(*entry) < settings->RequiredCompleteness) return;
            SetIndex(state.index + 1);
            entry = Current();
            if (!entry || Traits::IsActive(*entry) || state.index >= Count() - 1) return;
        }
    }

    /// Back to the nearest earlier step that could begin; when none could, as far forward as the steps allow.
    static void Prev() {
        State& state = Get();
        // Without steps the index cannot move, and the walk back would never reach the first one.
        if (!state.currentlyDrawing || state.entries.empty()) return;
        do {
            SetIndex(state.index - 1);
            if (const Entry* entry = Current(); entry && Traits::IsActive(*entry)) return;
        } while (state.index > 0);
        Next();
    }

    static bool NextIsPossible() {
        State& state = Get();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        if (!state.currentlyDrawing || !settings) return false;
        if (state.flagFinal && state.index >= Count() - 1) return false;
        const Entry* entry = Current();
        return !entry || Traits::VolatileCompleteness(*entry) > settings->RequiredCompleteness;
    }

    static bool PrevIsPossible() {
        State& state = Get();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        if (!state.currentlyDrawing || !settings || state.index <= 0) return false;
        return !(settings->MaxUndoSteps >= 0 && Count() - state.index > settings->MaxUndoSteps);
    }

    static bool IsTransitionaryState() {
        for (const Entry& entry : Get().entries) {
            if (DrawSequence::IsTransitionary(Traits::ZonesOf(entry))) return true;
        }
        const Entry* entry = Current();
        return entry && !DrawSequence::IsPainting(Traits::ZonesOf(*entry));
    }

    static void MakeUndrawable() {
        for (const Entry& entry : Get().entries) DrawSequence::MakeUndrawable(Traits::ZonesOf(entry));
    }

    static void Clear() {
        MakeUndrawable();
        Get().entries.clear();
        Get().index = -1;
    }

    static void RevertGlobalChanges() {
        if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
            Get().saved.Restore(*settings);
        }
    }

    /// What a scene load does: the sequence and its flags start anew; the old entries are dropped as they are.
    static void OnLevelWasLoaded() {
        State& state = Get();
        state.currentlyDrawing = false;
        state.entries.clear();
        state.goFurther = false;
        state.index = -1;
        state.wereGlobalChanges = false;
        state.flagFinal = false;
    }

    static void ForceEndDraw(bool reset) {
        if (!reset) {
            Clear();
        } else if (Entry* entry = Current()) {
            entry->Reset();
        }
        if (Get().wereGlobalChanges) RevertGlobalChanges();
        OnLevelWasLoaded();
    }
};

/// A "draw" line of generation `G`, stepping through the sequence of `Entry`. `Traits` also gives the entry's making
/// and the generation's "[enddraw]" flag and next event.
template <class G, class Entry>
class DrawRun : public Scenario::Core::Stage<G> {
public:
    using Base = Scenario::Core::Stage<G>;
    using Seq = Sequence<Entry>;
    using Traits = EntryTraits<Entry>;

    void Init(const std::string&, const Scenario::Args& args) override {
        auto& state = Seq::Get();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        state.triggerRandomColor = false;
        this->IsFinished = true;
        if (!settings) {
            // Without the colouring settings nothing can be painted: the line passes.
            state.currentlyDrawing = false;
            return;
        }
        const float marker = Base::FloatArgAt(&args, 0, 1);
        const float eraser = Base::FloatArgAt(&args, 1, 1);
        const float accuracy = Base::FindFloatArg(&args, "accuracy", 1);
        const int markerBrush = Base::FindIntArg(&args, "marker_brush", settings->MarkerBrushPresetID);
        const int eraserBrush = Base::FindIntArg(&args, "eraser_brush", settings->EraserBrushPresetID);
        std::string paintMode = Base::FindArg(&args, "paint_mode", "");
        std::ranges::transform(paintMode, paintMode.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool nonstop = Base::FindIntArg(&args, "nonstop", settings->NonstopCompletenessCalculations ? 1 : 0) != 0;
        const bool abs = Base::ArgsContain(&args, "abs");
        const int reset = Base::FindIntArg(&args, "reset", 0);
        const bool begin = Base::ArgsContain(&args, "begin");
        const bool end = Base::ArgsContain(&args, "end");
        state.flagFinal = Base::ArgsContain(&args, "final");
        flagAuto = Base::ArgsContain(&args, "auto");

        Zones zones;
        for (const Ref<SceneObject>& target : this->template GatherObjects<SceneObject>()) {
            if (!target) continue;
            const Ref<ContourDrawable> zone = target->GetComponent<ContourDrawable>();
            if (!zone || zone->LoadedUserData()) continue;
            zone->IgnoreContourRadius = abs;
            zones.push_back(zone);
        }
        Entry entry = Traits::Make(std::move(zones));
        const bool empty = Traits::ZonesOf(entry).empty();
        if (end || empty) {
            if (state.wereGlobalChanges) Seq::RevertGlobalChanges();
        } else {
            state.saved.Save(*settings);
            const SavedSettings& saved = state.saved;
            settings->MarkerScale = marker * saved.MarkerScale;
            settings->EraserScale = eraser * saved.EraserScale;
            settings->NonstopCompletenessCalculations = nonstop;
            settings->SufficientCompleteness = accuracy * saved.SufficientCompleteness;
            settings->MarkerBrushPresetID = markerBrush;
            settings->EraserBrushPresetID = eraserBrush;
            if (paintMode == "alpha") settings->PaintMode = PaintModes::Alpha;
            if (paintMode == "alphamax") settings->PaintMode = PaintModes::AlphaMax;
            if (paintMode == "add") settings->PaintMode = PaintModes::Add;
            state.wereGlobalChanges = true;
        }
        Traits::SetScales(entry, settings->MarkerScale, settings->EraserScale);
        if (!empty) {
            if (Traits::TakeEndDraw(*this)) Seq::Clear();
            if (reset != 0) entry.Reset();
            if (flagAuto) {
                autoDrawEntry = entry;
                autoDrawEntry.Begin(false);
                state.triggerRandomColor = true;
                this->IsFinished = false;
            } else if (begin && !end) {
                entry.Begin(false);
                state.triggerRandomColor = true;
            } else if (end && !begin) {
                entry.End(true, 0);
            } else {
                state.entries.push_back(entry);
                Seq::SetIndex(Seq::Count() - 1);
                cachedIndex = state.index;
                state.triggerRandomColor = true;
                if (const Ref<Camera> camera = Camera::Main()) {
                    cachedCameraPos = camera->transform->Position();
                    cachedCameraSize = camera->orthographicSize;
                }
                timeSinceIndexChange = Time::Now();
                startingPos = targetPos = cachedCameraPos;
                startingSize = targetSize = cachedCameraSize;
                this->IsFinished = false;
            }
        }
        EditColour(args, *settings);
        // A line with both "begin" and "end" joins the sequence as a plain one does, yet finishes at once.
        this->IsFinished = empty || begin || end;
        state.currentlyDrawing = !this->IsFinished;
    }

    void Update() override {
        auto& state = Seq::Get();
        if (this->IsFinished) return;
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        if (flagAuto) {
            if (!Traits::ZonesOf(autoDrawEntry).empty()) autoDrawEntry.End(true, 0);
            this->IsFinished = true;
            return;
        }
        Entry* entry = Seq::Current();
        if (!entry || !settings) {
            this->IsFinished = true;
            return;
        }
        if (Time::Scale() - 1 > std::numeric_limits<float>::denorm_min() && settings->MarkerColor.a >= 128) {
            entry->AutoWin();
            settings->ZoneFadeDuration = 0;
            settings->DelayBeforeAccept = 0;
        }
        const Ref<Camera> camera = Camera::Main();
        const Zones* zones = &Traits::ZonesOf(*entry);
        if (DrawSequence::NextOnComplete(*zones) && DrawSequence::AllComplete(*zones)) {
            if (Traits::NextEvent().HasHandlers()) Traits::NextEvent().Raise();
            Seq::Next();
            entry = Seq::Current();
            if (!entry) return;
            zones = &Traits::ZonesOf(*entry);
        }
        bool settled = true;
        if (camera) {
            if (cachedIndex != state.index) {
                cachedIndex = state.index;
                timeSinceIndexChange = Time::Now();
                startingPos = camera->transform->Position();
                startingSize = camera->orthographicSize;
                if (state.index == Seq::Count() - 1) {
                    targetPos = cachedCameraPos;
                    targetSize = cachedCameraSize;
                } else {
                    targetSize = DrawSequence::CameraSize(*zones);
                    const float now = camera->orthographicSize;
                    camera->orthographicSize = targetSize;
                    const Vector3 offset = RequiredCameraOffset(*entry);
                    if (offset.Magnitude() <= std::numeric_limits<float>::denorm_min()) {
                        targetPos = DrawSequence::CameraPos(*zones);
                    } else {
                        const Vector2 screen = ScreenSize();
                        targetPos = camera->ScreenToWorldPoint(
                            Vector3(offset.x + screen.x / 2, offset.y + screen.y / 2, offset.z));
                    }
                    camera->orthographicSize = now;
                }
            }
            targetPos.z = camera->transform->Position().z;
            const float relax = std::max(settings->CameraRelaxationTime, 1e-3f);
            const float t = std::clamp((Time::Now() - timeSinceIndexChange) / relax, 0.f, 1.f);
            // The Hermite curve through start, start, target and the target's mirror: it leaves with half the mean
            // speed and arrives at the mean speed.
            const float h = 0.5f * t + t * t - 0.5f * t * t * t;
            camera->transform->SetPosition(startingPos + (targetPos - startingPos) * h);
            camera->orthographicSize = startingSize + (targetSize - startingSize) * h;
            settled = t >= 1;
        }
        if (settled && state.index == Seq::Count() - 1) {
            const bool done =
                state.goFurther && DrawSequence::TotalCompleteness(*zones) > settings->RequiredCompleteness;
            const bool endIt = (done || DrawSequence::AllComplete(*zones)) && !state.flagFinal;
            state.goFurther = false;
            if (DrawSequence::AllComplete(*zones) && DrawSequence::DrawingEnabled(*zones) && !state.flagFinal &&
                Traits::NextEvent().HasHandlers()) {
                Traits::NextEvent().Raise();
            }
            if (endIt) entry->End(false, 0);
            if (canFinish) this->IsFinished = true;
            if (!DrawSequence::IsDrawing(*zones)) canFinish = true;
            if (this->IsFinished) Seq::RevertGlobalChanges();
        }
        state.currentlyDrawing = !this->IsFinished;
    }

private:
    /// The pixel shift that brings the entry back to where it stood on the screen when its line ran.
    static Vector3 RequiredCameraOffset(const Entry& entry) {
        const Vector2 centre = ScreenRect(Traits::ZonesOf(entry)).Centre();
        const Vector2 screen = ScreenSize();
        const Vector2 offset = Traits::CamOffset(entry);
        return Vector3(centre.x - offset.x * screen.x - screen.x / 2, centre.y - offset.y * screen.y - screen.y / 2, 0);
    }

    int cachedIndex = -1;
    Vector3 cachedCameraPos;
    float cachedCameraSize = 5;
    float timeSinceIndexChange = 0;
    Vector3 startingPos, targetPos;
    float startingSize = 5, targetSize = 5;
    bool flagAuto = false;
    Entry autoDrawEntry;
    bool canFinish = false;
};

}  // namespace Zelk::ToolKit::Coloring::DrawSequence
