#include "toolkit/coloring/draw_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/preferences.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/scenario/older/runtime_assets.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {
namespace {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::Coloring::PaintModes;
using Player = Core::ScenarioPlayer<OlderGeneration>;

constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

struct SavedSettings {
    float ZoneFadeDuration = 0, DelayBeforeAccept = 0, MarkerScale = 1, EraserScale = 1, SufficientCompleteness = 0;
    bool NonstopCompletenessCalculations = false;
    int MarkerBrushPresetID = 0, EraserBrushPresetID = 0;
    PaintModes PaintMode = PaintModes::Alpha;
};

struct DrawState {
    std::vector<Stage_Draw::DrawEntry> draw_sequence;
    bool currently_drawing = false;
    bool go_further = false;
    int sequence_index = -1;
    bool trigger_random_color = false;
    bool were_global_changes = false;
    bool flag_final = false;
    SavedSettings saved;
};

DrawState& State() {
    static DrawState state;
    return state;
}

Vector2 ScreenSize() { return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())); }

/// The screen rectangle of the live zones' drawing areas, as min and max.
std::pair<Vector2, Vector2> ScreenRect(const Stage_Draw::DrawEntry& entry) {
    const Vector2 centre = ScreenSize() * 0.5f;
    std::pair<Vector2, Vector2> rect{centre, centre};
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return rect;
    bool first = true;
    for (const Ref<ContourDrawable>& zone : entry.Live()) {
        const Bounds b = zone->DrawingZoneBounds();
        if (b.Size().x <= 0) continue;
        for (const Vector3 corner : {Vector3(b.Min().x, b.Min().y, 0), Vector3(b.Max().x, b.Min().y, 0),
                                     Vector3(b.Min().x, b.Max().y, 0), Vector3(b.Max().x, b.Max().y, 0)}) {
            const Vector3 s = camera->WorldToScreenPoint(zone->sceneObject->transform->TransformPoint(corner));
            const Vector2 p(s.x, s.y);
            if (first) rect = {p, p};
            first = false;
            rect.first = Vector2(std::min(rect.first.x, p.x), std::min(rect.first.y, p.y));
            rect.second = Vector2(std::max(rect.second.x, p.x), std::max(rect.second.y, p.y));
        }
    }
    return rect;
}

void SaveSettings(ContourAnalyzisSettings& s) {
    State().saved = {s.ZoneFadeDuration,    s.DelayBeforeAccept,      s.MarkerScale,
                     s.EraserScale,         s.SufficientCompleteness, s.NonstopCompletenessCalculations,
                     s.MarkerBrushPresetID, s.EraserBrushPresetID,    s.PaintMode};
}

Stage_Draw::DrawEntry MakeEntry(Stage& stage, bool abs) {
    Stage_Draw::DrawEntry entry;
    for (const Ref<SceneObject>& target : stage.GatherObjects<SceneObject>()) {
        if (!target) continue;
        const Ref<ContourDrawable> zone = target->GetComponent<ContourDrawable>();
        if (!zone || zone->LoadedUserData()) continue;
        zone->IgnoreContourRadius = abs;
        entry.drawables.push_back(zone);
    }
    const auto [low, high] = ScreenRect(entry);
    const Vector2 size = ScreenSize();
    const Vector2 centre = (low + high) * 0.5f;
    entry.cam_offset = Vector2(size.x > 0 ? centre.x / size.x - 0.5f : 0, size.y > 0 ? centre.y / size.y - 0.5f : 0);
    return entry;
}

/// Where the camera goes so that the current entry stands where it stood when it was made.
Vector3 RequiredCameraOffset() {
    const Stage_Draw::DrawEntry* entry = Stage_Draw::CurrentEntry();
    if (!entry) return {};
    const auto [low, high] = ScreenRect(*entry);
    const Vector2 size = ScreenSize();
    const Vector2 centre = (low + high) * 0.5f;
    return Vector3(centre.x - entry->cam_offset.x * size.x - size.x / 2,
                   centre.y - entry->cam_offset.y * size.y - size.y / 2, 0);
}

/// Applies the fourteen colour edits of a line to the marker.
void EditColour(const Args& args, ContourAnalyzisSettings& settings) {
    Color c = Color(settings.MarkerColor);
    const char* names[] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) {
        c[i] = Stage::ParseFloatDefault(Stage::FindArg(&args, names[i], "x"), c[i]);
        c[i] += Stage::ParseFloatDefault(Stage::FindArg(&args, std::string(names[i]) + "+", "x"), 0);
    }
    Vector3 hsv = c.ToHsv();
    const char* hsvNames[] = {"H", "S", "V"};
    for (int i = 0; i < 3; ++i) {
        float& channel = i == 0 ? hsv.x : i == 1 ? hsv.y : hsv.z;
        channel = Stage::ParseFloatDefault(Stage::FindArg(&args, hsvNames[i], "x"), channel);
        channel += Stage::ParseFloatDefault(Stage::FindArg(&args, std::string(hsvNames[i]) + "+", "x"), 0);
    }
    hsv.x -= std::floor(hsv.x);
    settings.MarkerColor = Color32(
        Color::FromHsv(hsv.x, std::clamp(hsv.y, 0.f, 1.f), std::clamp(hsv.z, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

class Stage_DrawCommand final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_DrawCommand>(parent, source);
    }
    static void OnLevelWasLoaded() { Stage_Draw::OnLevelWasLoaded(); }

    void Init(const std::string&, const Args& args) override {
        DrawState& state = State();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        state.trigger_random_color = false;
        IsFinished = true;
        if (!settings) {
            // Without the colouring settings nothing can be painted: the line passes.
            state.currently_drawing = false;
            return;
        }
        const float marker = FloatArgAt(&args, 0, 1);
        const float eraser = FloatArgAt(&args, 1, 1);
        const float accuracy = FindFloatArg(&args, "accuracy", 1);
        const int markerBrush = FindIntArg(&args, "marker_brush", settings->MarkerBrushPresetID);
        const int eraserBrush = FindIntArg(&args, "eraser_brush", settings->EraserBrushPresetID);
        std::string paintMode = FindArg(&args, "paint_mode", "");
        std::ranges::transform(paintMode, paintMode.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool nonstop = FindIntArg(&args, "nonstop", settings->NonstopCompletenessCalculations ? 1 : 0) != 0;
        const bool abs = ArgsContain(&args, "abs");
        const int reset = FindIntArg(&args, "reset", 0);
        const bool begin = ArgsContain(&args, "begin");
        const bool end = ArgsContain(&args, "end");
        state.flag_final = ArgsContain(&args, "final");
        flag_auto = ArgsContain(&args, "auto");

        Stage_Draw::DrawEntry entry = MakeEntry(*this, abs);
        if (end || entry.is_empty()) {
            if (state.were_global_changes) Stage_Draw::RevertGlobalChanges();
        } else {
            SaveSettings(*settings);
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
            state.were_global_changes = true;
        }
        entry.MarkerScale = settings->MarkerScale;
        entry.EraserScale = settings->EraserScale;
        if (!entry.is_empty()) {
            if (Player::GetBoolVar("enddraw")) {
                Stage_Draw::ClearSequence();
                Player::SetVar("enddraw", "");
            }
            if (reset != 0) entry.Reset();
            if (flag_auto) {
                auto_draw_entry = entry;
                auto_draw_entry.Begin(false);
                state.trigger_random_color = true;
                IsFinished = false;
            } else if (begin && !end) {
                entry.Begin(false);
                state.trigger_random_color = true;
            } else if (end && !begin) {
                entry.End(true, 0);
            } else {
                state.draw_sequence.push_back(entry);
                Stage_Draw::SetSequenceIndex(static_cast<int>(state.draw_sequence.size()) - 1);
                cached_index = state.sequence_index;
                state.trigger_random_color = true;
                if (const Ref<Camera> camera = Camera::Main()) {
                    cached_camera_pos = camera->transform->Position();
                    cached_camera_size = camera->orthographicSize;
                }
                time_since_index_change = Time::Now();
                starting_pos = target_pos = cached_camera_pos;
                starting_size = target_size = cached_camera_size;
                IsFinished = false;
            }
        }
        EditColour(args, *settings);
        state.currently_drawing = !IsFinished;
    }

    void Update() override {
        DrawState& state = State();
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        if (flag_auto) {
            if (!auto_draw_entry.is_empty()) auto_draw_entry.End(true, 0);
            IsFinished = true;
            return;
        }
        Stage_Draw::DrawEntry* entry = Stage_Draw::CurrentEntry();
        if (!entry || !settings) {
            IsFinished = true;
            return;
        }
        if (Time::Scale() > 1 + kEpsilon && settings->MarkerColor.a >= 128) {
            entry->AutoWin();
            settings->ZoneFadeDuration = 0;
            settings->DelayBeforeAccept = 0;
        }
        const Ref<Camera> camera = Camera::Main();
        if (entry->next_on_complete() && entry->all_complete()) {
            if (GuiReactionTriggerNext().HasHandlers()) GuiReactionTriggerNext().Raise();
            Stage_Draw::NextSequence();
            entry = Stage_Draw::CurrentEntry();
            if (!entry) return;
        }
        if (camera) {
            if (cached_index != state.sequence_index) {
                cached_index = state.sequence_index;
                time_since_index_change = Time::Now();
                starting_pos = camera->transform->Position();
                starting_size = camera->orthographicSize;
                if (state.sequence_index == Stage_Draw::SequenceCount() - 1) {
                    target_pos = cached_camera_pos;
                    target_size = cached_camera_size;
                } else {
                    target_size = entry->camera_size();
                    const float now = camera->orthographicSize;
                    camera->orthographicSize = target_size;
                    const Vector3 offset = RequiredCameraOffset();
                    if (offset.Magnitude() <= kEpsilon) {
                        target_pos = entry->camera_pos();
                    } else {
                        target_pos = camera->ScreenToWorldPoint(
                            Vector3(offset.x + ScreenSize().x / 2, offset.y + ScreenSize().y / 2, 0));
                    }
                    camera->orthographicSize = now;
                }
            }
            target_pos.z = camera->transform->Position().z;
            const float relax = std::max(settings->CameraRelaxationTime, 1e-3f);
            const float t = std::clamp((Time::Now() - time_since_index_change) / relax, 0.f, 1.f);
            const float h = 0.5f * t + t * t - 0.5f * t * t * t;
            if (t < 1 || cached_index != state.sequence_index) {
                camera->transform->SetPosition(starting_pos + (target_pos - starting_pos) * h);
                camera->orthographicSize = starting_size + (target_size - starting_size) * h;
            }
            settled = t >= 1;
        } else {
            settled = true;
        }
        if (settled && state.sequence_index == Stage_Draw::SequenceCount() - 1) {
            const bool further = state.go_further && entry->total_completeness() > settings->RequiredCompleteness;
            const bool ending = (further || entry->all_complete()) && !state.flag_final;
            state.go_further = false;
            if (entry->all_complete() && entry->drawing_enabled() && !state.flag_final &&
                GuiReactionTriggerNext().HasHandlers()) {
                GuiReactionTriggerNext().Raise();
            }
            if (ending) entry->End(false, 0);
            if (can_finish) IsFinished = true;
            if (!entry->is_drawing()) can_finish = true;
            if (IsFinished) Stage_Draw::RevertGlobalChanges();
        }
        state.currently_drawing = !IsFinished;
    }

private:
    int cached_index = -1;
    Vector3 cached_camera_pos;
    float cached_camera_size = 5;
    float time_since_index_change = 0;
    Vector3 starting_pos, target_pos;
    float starting_size = 5, target_size = 5;
    bool flag_auto = false;
    Stage_Draw::DrawEntry auto_draw_entry;
    bool can_finish = false;
    bool settled = false;
};

const char* kEndPers = "[endpers]";

class Stage_EndDraw final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_EndDraw>(parent, source);
    }
    static void OnScenarioInit() { Player::SetIntVar("endpers", Preferences::GetInt(kEndPers, 0)); }

    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const int number = IntArgAt(&args, 0, 0);
        const int progress =
            ArgsContain(&args, "reset", 1) ? number : std::max(number, Preferences::GetInt(kEndPers, 0));
        Player::SetIntVar("endpers", progress);
        Preferences::SetInt(kEndPers, progress);
        Preferences::SaveInBackground();
        Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_MakeFinal();
        Player::SetBoolVar("enddraw", true);
        Stage_Draw::MakeUndrawable();
    }
};

class Stage_Clear_Tmp_Saves final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Clear_Tmp_Saves>(parent, source);
    }
    static void OnScenarioInit() { Clear(); }
    static void OnLevelWasLoaded() { Clear(); }
    static void Clear() {
        Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_Clear();
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        Clear();
    }
};

class Stage_LoadTex final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_LoadTex>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const bool children = FindIntArg(&args, "children", 1) != 0;
        const int reset = FindIntArg(&args, "reset", 0);
        const std::string var = FindArg(&args, "var", "");
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (!target) continue;
            std::vector<Ref<ContourDrawable>> zones;
            if (children) {
                zones = target->transform->GetComponentsInChildren<ContourDrawable>(true);
            } else if (const Ref<ContourDrawable> zone = target->GetComponent<ContourDrawable>()) {
                zones.push_back(zone);
            }
            for (const Ref<ContourDrawable>& zone : zones) {
                if (reset != 0) zone->ResetDrawable();
                if (reset != 1) zone->ForceLoadUserPainting();
                ++drawable_count;
                if (zone->UserPaintingExists()) ++loaded_count;
            }
        }
        if (!var.empty()) Player::SetBoolVar(var, loaded_count > 0);
    }

private:
    int drawable_count = 0;
    int loaded_count = 0;
};

class Stage_GCCollect final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_GCCollect>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        RuntimeAssets::GCCollect();
        Resources::UnloadUnusedAssets();
    }
};

}  // namespace

namespace Stage_Draw {

std::vector<Ref<ContourDrawable>> DrawEntry::Live() const {
    std::vector<Ref<ContourDrawable>> live;
    for (const Ref<ContourDrawable>& zone : drawables) {
        if (zone && zone->sceneObject->ActiveInHierarchy()) live.push_back(zone);
    }
    return live;
}

bool DrawEntry::all_complete() const {
    return std::ranges::all_of(Live(), [](const Ref<ContourDrawable>& z) { return z->IsComplete; });
}
bool DrawEntry::next_on_complete() const {
    return std::ranges::all_of(Live(), [](const Ref<ContourDrawable>& z) { return z->NextOnComplete; });
}
float DrawEntry::total_completeness() const {
    float least = 1;
    for (const Ref<ContourDrawable>& z : Live()) least = std::min(least, z->HasTemplate() ? z->Completeness : 1.f);
    return least;
}
bool DrawEntry::is_drawing() const {
    return std::ranges::any_of(Live(),
                               [](const Ref<ContourDrawable>& z) { return z->IsLiving() || z->DrawingEnabled(); });
}
bool DrawEntry::drawing_enabled() const {
    return std::ranges::any_of(Live(), [](const Ref<ContourDrawable>& z) { return z->DrawingEnabled(); });
}
bool DrawEntry::is_transitionary_state() const {
    return std::ranges::any_of(Live(),
                               [](const Ref<ContourDrawable>& z) { return z->FadeAlpha > 0 && z->FadeAlpha < 1; });
}
bool DrawEntry::is_painting_state() const {
    return std::ranges::all_of(Live(), [](const Ref<ContourDrawable>& z) { return z->FadeAlpha >= 1; });
}
float DrawEntry::camera_size() const {
    const auto live = Live();
    return live.empty() ? 1 : live.front()->CameraSize * live.front()->PixelSize();
}
Vector3 DrawEntry::camera_pos() const {
    const auto live = Live();
    if (!live.empty()) return live.front()->sceneObject->transform->Position() + live.front()->CameraDiff;
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->transform->Position() : Vector3();
}

void DrawEntry::Begin(bool force) {
    if (is_empty() || (is_active && !force)) return;
    const auto live = Live();
    for (const Ref<ContourDrawable>& zone : live) {
        zone->SetEnabled(true);
        zone->SetDrawingEnabled(true);
        zone->LookerStateSave = false;
        if (auto& handler = ContourAnalyzisSettings::DrawingBeginHandler()) handler(*zone);
    }
    if (live.empty()) return;
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->MarkerScale = MarkerScale;
        settings->EraserScale = EraserScale;
    }
    is_active = true;
}

void DrawEntry::End(bool force, int fadeDirection) {
    if (is_empty() || (!is_active && !force)) return;
    for (const Ref<ContourDrawable>& zone : drawables) {
        if (!zone) continue;
        zone->SetDrawingEnabled(false);
        zone->FadeDirection = fadeDirection;
        if (auto& handler = ContourAnalyzisSettings::DrawingEndHandler()) handler(*zone);
    }
    is_active = false;
}

void DrawEntry::AutoWin() {
    if (std::exchange(autowin_requested, true)) return;
    for (const Ref<ContourDrawable>& zone : Live()) zone->AutoWin();
}

void DrawEntry::Reset() {
    for (const Ref<ContourDrawable>& zone : Live()) zone->ResetDrawable();
}

DrawEntry* CurrentEntry() {
    DrawState& state = State();
    if (state.sequence_index < 0 || state.sequence_index >= static_cast<int>(state.draw_sequence.size())) {
        return nullptr;
    }
    return &state.draw_sequence[static_cast<std::size_t>(state.sequence_index)];
}

int SequenceCount() { return static_cast<int>(State().draw_sequence.size()); }
int SequenceIndex() { return State().sequence_index; }
bool CurrentlyDrawing() { return State().currently_drawing; }
bool TriggerRandomColor() { return State().trigger_random_color; }

void SetSequenceIndex(int value) {
    DrawState& state = State();
    state.go_further = value >= SequenceCount();
    if (state.draw_sequence.empty()) return;
    value = std::clamp(value, 0, SequenceCount() - 1);
    if (value == state.sequence_index) return;
    if (DrawEntry* old = CurrentEntry()) old->End(false, value < state.sequence_index ? -1 : 1);
    state.sequence_index = value;
    CurrentEntry()->Begin(false);
}

void NextSequence() {
    DrawState& state = State();
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!state.currently_drawing || !settings) return;
    // After an "auto" line the sequence may be empty: there is nothing to page to.
    for (int guard = 0; guard <= SequenceCount(); ++guard) {
        DrawEntry* entry = CurrentEntry();
        if (!entry || entry->total_completeness() < settings->RequiredCompleteness) return;
        SetSequenceIndex(state.sequence_index + 1);
        entry = CurrentEntry();
        if (!entry || entry->is_active || state.sequence_index >= SequenceCount() - 1) return;
    }
}

void PrevSequence() {
    DrawState& state = State();
    if (!state.currently_drawing || state.draw_sequence.empty() || state.sequence_index <= 0) return;
    while (state.sequence_index > 0) {
        SetSequenceIndex(state.sequence_index - 1);
        if (const DrawEntry* entry = CurrentEntry(); entry && entry->is_active) return;
    }
    NextSequence();
}

bool NextIsPossible() {
    DrawState& state = State();
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!state.currently_drawing || !settings) return false;
    if (state.flag_final && state.sequence_index >= SequenceCount() - 1) return false;
    const DrawEntry* entry = CurrentEntry();
    return !entry || entry->total_completeness() > settings->RequiredCompleteness;
}

bool PrevIsPossible() {
    DrawState& state = State();
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!state.currently_drawing || !settings || state.sequence_index <= 0) return false;
    return !(settings->MaxUndoSteps >= 0 && SequenceCount() - state.sequence_index > settings->MaxUndoSteps);
}

bool IsTransitionaryState() {
    for (const DrawEntry& entry : State().draw_sequence) {
        if (entry.is_transitionary_state()) return true;
    }
    const DrawEntry* entry = CurrentEntry();
    return entry && !entry->is_painting_state();
}

void MakeUndrawable() {
    for (DrawEntry& entry : State().draw_sequence) {
        for (const Ref<ContourDrawable>& zone : entry.drawables) {
            if (zone) zone->MakeUndrawable();
        }
    }
}

void ClearSequence() {
    MakeUndrawable();
    State().draw_sequence.clear();
    State().sequence_index = -1;
}

void RevertGlobalChanges() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    const SavedSettings& s = State().saved;
    settings->ZoneFadeDuration = s.ZoneFadeDuration;
    settings->DelayBeforeAccept = s.DelayBeforeAccept;
    settings->MarkerScale = s.MarkerScale;
    settings->EraserScale = s.EraserScale;
    settings->NonstopCompletenessCalculations = s.NonstopCompletenessCalculations;
    settings->SufficientCompleteness = s.SufficientCompleteness;
    settings->MarkerBrushPresetID = s.MarkerBrushPresetID;
    settings->EraserBrushPresetID = s.EraserBrushPresetID;
    settings->PaintMode = s.PaintMode;
}

void OnLevelWasLoaded() {
    DrawState& state = State();
    state.currently_drawing = false;
    state.draw_sequence.clear();
    state.go_further = false;
    state.sequence_index = -1;
    state.were_global_changes = false;
    state.flag_final = false;
}

void ForceEndDraw(bool reset) {
    if (!reset) {
        ClearSequence();
    } else if (DrawEntry* entry = CurrentEntry()) {
        entry->Reset();
    }
    if (State().were_global_changes) RevertGlobalChanges();
    OnLevelWasLoaded();
}

}  // namespace Stage_Draw

void RegisterDrawingCommands() {
    // The sequence names zones of the scene, so it ends with the scene even when no script is left to hear of it.
    static const bool listening = [] {
        Scenes::Loaded().Add(Owner::RunLong(), [](const Scene&, LoadMode mode) {
            if (mode == LoadMode::Single) Stage_Draw::OnLevelWasLoaded();
        });
        return true;
    }();
    (void)listening;
    Registry::Register<Stage_DrawCommand>({{"draw"}});
    Registry::Register<Stage_EndDraw>({{"enddraw"}});
    Registry::Register<Stage_Clear_Tmp_Saves>({{"clear_tmp_saves"}});
    Registry::Register<Stage_LoadTex>({{"loadtex"}});
    Registry::Register<Stage_GCCollect>({{"gccollect"}});
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
