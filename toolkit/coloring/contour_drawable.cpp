#include "toolkit/coloring/contour_drawable.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/imaging/resampling.h"

namespace Zelk::ToolKit::Coloring {
namespace {

const PropertyId kMainTex("_MainTex");
const PropertyId kColor("_Color");
constexpr Color32 kHaloColour{255, 236, 120, 255};
/// The share of a new point that the smoothed pointer takes each frame.
constexpr float kSmoothing = 0.65f;
constexpr float kMeasureEvery = 0.25f;
constexpr const char* kExtension = ".painting";

std::filesystem::path Folder(std::string_view folder) { return Files::ProfileFolder() / std::string(folder); }

/// Every file below a folder, as paths relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return found;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) found.push_back(std::filesystem::relative(it->path(), root, error));
    }
    return found;
}

}  // namespace

void ContourDerivativeInfo::Describe(Type<ContourDerivativeInfo>& type) {
    type.Field("SrcPath", &ContourDerivativeInfo::SrcPath)
        .Field("UseSource", &ContourDerivativeInfo::UseSource)
        .Field("DstFrames", &ContourDerivativeInfo::DstFrames);
}

void ContourDrawable::Describe(Type<ContourDrawable>& type) {
    type.Field("deriv_info", &ContourDrawable::deriv_info)
        .Field("SpatialResolution", &ContourDrawable::SpatialResolution)
        .Field("SaveScale", &ContourDrawable::SaveScale)
        .Field("ShowHintAnimation", &ContourDrawable::ShowHintAnimation)
        .Field("LoadUserDataAtStart", &ContourDrawable::LoadUserDataAtStart);
}

Event<ContourDrawable&, Vector2, bool>& ContourDrawable::OnPainterDraw() {
    static Event<ContourDrawable&, Vector2, bool> event;
    return event;
}
Event<>& ContourDrawable::OnPencilDrew() {
    static Event<> event;
    return event;
}
Event<ContourDrawable&>& ContourDrawable::OnStartDrawDetail() {
    static Event<ContourDrawable&> event;
    return event;
}
Event<ContourDrawable&>& ContourDrawable::OnEndDrawDetail() {
    static Event<ContourDrawable&> event;
    return event;
}
std::function<bool(Vector2)>& ContourDrawable::PressBlocker() {
    static std::function<bool(Vector2)> blocker;
    return blocker;
}

bool ContourDrawable::HasTemplate() {
    EnsureTemplate();
    return template_ != nullptr;
}

const ZoneTemplate* ContourDrawable::Template() {
    EnsureTemplate();
    return template_.get();
}

bool ContourDrawable::UserPaintingExists() const { return canvas_ != nullptr || painting_.has_value(); }

void ContourDrawable::EnsureTemplate() {
    if (bakeTried_) return;
    bakeTried_ = true;
    // The zone's artwork is its own mesh and those below it, down to the next zone.
    std::vector<ZonePart> parts;
    const Matrix4x4 toZone = sceneObject->transform->WorldToLocal();
    std::vector<Ref<Transform>> pending{sceneObject->transform};
    while (!pending.empty()) {
        const Ref<Transform> at = pending.front();
        pending.erase(pending.begin());
        if (at != sceneObject->transform && at->sceneObject->GetComponent<ContourDrawable>()) continue;
        if (const Ref<MeshRenderer> renderer = at->sceneObject->GetComponent<MeshRenderer>();
            renderer && renderer->mesh) {
            parts.push_back({renderer->mesh.get(), toZone * at->LocalToWorld()});
            hidden_.push_back(renderer);
            if (!ownRenderer_) ownRenderer_ = renderer;
        }
        for (int i = 0; i < at->ChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
    if (parts.empty()) {
        Log::Warning(fmt::format("{} has no mesh to colour", sceneObject->Path()));
        return;
    }
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const float ppu = (settings ? settings->SpatialResolution : 0.5f) * SpatialResolution;
    const float width = settings ? settings->ContourWidth : 2.5f;
    template_ = BakeTemplate(parts, ppu, width);
    if (!template_) Log::Warning(fmt::format("{} covers nothing to colour", sceneObject->Path()));
}

void ContourDrawable::EnsureLook() {
    EnsureTemplate();
    if (!template_ || look_) return;
    const ZoneTemplate& zone = *template_;
    texture_ = std::make_shared<Texture>(zone.size.X, zone.size.Y, TextureFormat::RGBA32);
    texture_->wrapMode = TextureWrapMode::Clamp;
    material_ = Material::Create("Sprites/Default");
    material_->SetTexture(kMainTex, texture_);
    const Rect area(zone.origin,
                    Vector2(static_cast<float>(zone.size.X), static_cast<float>(zone.size.Y)) * zone.unitsPerPixel);
    look_ = SceneObject::Create("<Painting>", sceneObject->transform);
    const Ref<MeshRenderer> renderer = look_->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad(area);
    renderer->SetMaterial(material_);
    if (ownRenderer_) renderer->sortingOrder = ownRenderer_->sortingOrder;
    for (const Ref<MeshRenderer>& each : hidden_) {
        if (each) each->SetEnabled(false);
    }
    UploadDirty(true);
}

void ContourDrawable::Start() {
    EnsureLook();
    if (LoadUserDataAtStart && !loadedPainting_) ForceLoadUserPainting();
}

void ContourDrawable::OnDestroyed() { StopProcessingThread(); }

std::vector<Vector3> ContourDrawable::DisplayDebugTiles() {
    std::vector<Vector3> ends;
    if (!canvas_ || !template_) return ends;
    const float side = static_cast<float>(canvas_->TileSize()) * template_->unitsPerPixel;
    const Matrix4x4& toWorld = sceneObject->transform->LocalToWorld();
    for (const auto& [key, tile] : canvas_->Tiles()) {
        const Vector2 low = template_->ToLocal(
            Vector2(static_cast<float>(key.x * canvas_->TileSize()), static_cast<float>(key.y * canvas_->TileSize())));
        const Vector3 corners[] = {
            {low.x, low.y, 0}, {low.x + side, low.y, 0}, {low.x + side, low.y + side, 0}, {low.x, low.y + side, 0}};
        for (int i = 0; i < 4; ++i) {
            ends.push_back(toWorld.MultiplyPoint(corners[i]));
            ends.push_back(toWorld.MultiplyPoint(corners[(i + 1) % 4]));
        }
    }
    return ends;
}

void ContourDrawable::OnRenderObject() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || !settings->DebugTiles) return;
    const std::vector<Vector3> ends = DisplayDebugTiles();
    if (!ends.empty()) Draw::Lines(ends, *Material::DefaultForSprites(), Color::Black());
}

Color32 ContourDrawable::AverageColor() const {
    if (sumA_ <= 0) return Color32(0, 0, 0, 0);
    const auto channel = [this](double sum) { return static_cast<std::uint8_t>(std::clamp(sum / sumA_, 0.0, 255.0)); };
    return Color32(channel(sumR_), channel(sumG_), channel(sumB_), 255);
}

void ContourDrawable::AssignAverageColor(float r, float g, float b, float a) {
    sumR_ = r;
    sumG_ = g;
    sumB_ = b;
    sumA_ = a;
}

Rect ContourDrawable::DrawingZoneFullRect() {
    EnsureTemplate();
    if (!template_) return {};
    return Rect(template_->origin,
                Vector2(static_cast<float>(template_->size.X), static_cast<float>(template_->size.Y)) *
                    template_->unitsPerPixel);
}

Bounds ContourDrawable::DrawingZoneBounds() {
    const Rect r = DrawingZoneFullRect();
    return Bounds(Vector3(r.x + r.width / 2, r.y + r.height / 2, 0), Vector3(r.width, r.height, 0));
}

float ContourDrawable::PixelSize() {
    if (!template_ || !IsDrawingInitialized()) return 1;
    const Vector3 d = sceneObject->transform->LocalToWorld().MultiplyVector(
        Vector3(template_->unitsPerPixel, template_->unitsPerPixel, 0));
    return d.Magnitude() / 1.4142135f;
}

std::vector<Vector2> ContourDrawable::PaintPath() {
    std::vector<Vector2> path;
    const ZoneTemplate* zone = Template();
    if (!zone) return path;
    // Rows a brush apart, to and fro, through the middle of each run of the zone's pixels.
    const int rows = std::clamp(zone->size.Y / 40, 2, 6);
    for (int row = 0; row < rows; ++row) {
        const int y = (row * 2 + 1) * zone->size.Y / (rows * 2);
        int first = -1;
        int last = -1;
        for (int x = 0; x < zone->size.X; ++x) {
            if (zone->mask[zone->Index(x, y)]) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        Vector2 a(static_cast<float>(first) + 4, static_cast<float>(y));
        Vector2 b(static_cast<float>(last) - 4, static_cast<float>(y));
        if (row % 2) std::swap(a, b);
        path.push_back(zone->ToLocal(a));
        path.push_back(zone->ToLocal(b));
    }
    return path;
}

void ContourDrawable::SetDrawingEnabled(bool value) {
    if (value == drawingEnabled_) return;
    drawingEnabled_ = value;
    (value ? OnStartDrawDetail() : OnEndDrawDetail()).Raise(*this);
    InitDrawing();
}

void ContourDrawable::InitDrawing() {
    if (!drawingEnabled_) {
        if (IsComplete) NextOnComplete = false;
        pressing_ = false;
        return;
    }
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    EnsureLook();
    if (!template_ || !settings) {
        drawingEnabled_ = false;
        return;
    }
    if (ShowHintAnimation) {
        if (const Ref<DrawableHintAnimator> hint = DrawableHintAnimator::Instance()) hint->SetDrawable(*this);
    }
    if (!canvas_) {
        NextOnComplete = true;
        canvas_ = std::make_unique<TiledCanvas>(template_, settings->TileSize);
        if (painting_) canvas_->Load(*painting_);
        painting_.reset();
        LoadUserDataAtStart = false;
        loadedPainting_ = false;
        measureAgain_ = true;
    }
    if (Completeness >= settings->ResetCompletenessAt) NextOnComplete = false;
    CompletenessIsCalculated = true;
    FadeDirection = 1;
    if (!drawingZone_) {
        const ZoneTemplate& zone = *template_;
        std::vector<Color32> halo(zone.halo.size());
        for (std::size_t i = 0; i < halo.size(); ++i) {
            halo[i] = Color32(kHaloColour.r, kHaloColour.g, kHaloColour.b, zone.halo[i]);
        }
        haloTexture_ = std::make_shared<Texture>(zone.size.X, zone.size.Y, TextureFormat::RGBA32);
        haloTexture_->wrapMode = TextureWrapMode::Clamp;
        haloTexture_->SetPixels(halo);
        haloTexture_->Apply();
        haloMaterial_ = Material::Create("Sprites/Default");
        haloMaterial_->SetTexture(kMainTex, haloTexture_);
        drawingZone_ = SceneObject::Create("<DrawingZone>", sceneObject->transform);
        drawingZone_->transform->SetLocalPosition(Vector3(0, 0, 1));
        const Ref<MeshRenderer> renderer = drawingZone_->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad(DrawingZoneFullRect());
        renderer->SetMaterial(haloMaterial_);
        ApplyFade();
    }
}

void ContourDrawable::ApplyFade() {
    if (haloMaterial_) haloMaterial_->SetColor(kColor, Color(1, 1, 1, FadeAlpha * 0.85f));
}

void ContourDrawable::ResetDrawable() {
    StopProcessingThread();
    const bool wasOn = drawingEnabled_;
    TearDownDrawing();
    canvas_.reset();
    painting_.reset();
    ContourWeight = ContourCount = 0;
    Completeness = 0;
    NextOnComplete = IsComplete = CompletenessIsCalculated = false;
    AssignAverageColor(0, 0, 0, 1);
    CameraSizeInitialized = IgnoreContourRadius = startedOnWidget = false;
    TimeSinceMousePress = FadeAlpha = 0;
    FadeDirection = 0;
    drawingEnabled_ = false;
    WasLoadedFromSave = LoadUserDataAtStart = loadedPainting_ = false;
    SetEnabled(true);
    UploadDirty(true);
    if (wasOn) SetDrawingEnabled(true);
}

void ContourDrawable::TearDownDrawing() {
    if (drawingZone_) Destroy(drawingZone_);
    drawingZone_ = {};
    haloMaterial_.reset();
    haloTexture_.reset();
}

void ContourDrawable::MakeUndrawable() {
    StopProcessingThread();
    if (canvas_) {
        painting_ = canvas_->Flatten();
        canvas_.reset();
    }
    TearDownDrawing();
    drawingEnabled_ = false;
}

void ContourDrawable::Dispose(bool clearDerivInfo) {
    StopProcessingThread();
    TearDownDrawing();
    canvas_.reset();
    painting_.reset();
    if (clearDerivInfo) deriv_info = {};
}

void ContourDrawable::UploadDirty(bool all) {
    if (!texture_ || !template_) return;
    const ZoneTemplate& zone = *template_;
    std::optional<std::pair<Int2D, Int2D>> dirty;
    if (canvas_) dirty = canvas_->TakeDirty();
    if (all) dirty = std::pair{Int2D(0, 0), zone.size};
    if (!dirty) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const Color32 filling = settings ? settings->FillingColor : Color32(255, 255, 255, 255);
    const Color32 contour = settings ? settings->ContourColor : Color32(52, 40, 70, 255);
    const auto [low, high] = *dirty;
    const int w = high.X - low.X;
    const int h = high.Y - low.Y;
    if (w <= 0 || h <= 0) return;
    std::vector<Color32> block(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = low.X + x;
            const int py = low.Y + y;
            const Color32 paint = canvas_                                  ? canvas_->Paint(px, py)
                                  : painting_ && painting_->Inside(px, py) ? (*painting_)(px, py)
                                                                           : Color32(0, 0, 0, 0);
            block[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w] =
                Composite(zone, paint, filling, contour, zone.Index(px, py));
        }
    }
    texture_->SetPixels(RectInt{low.X, low.Y, w, h}, block);
    texture_->Apply();
}

void ContourDrawable::Stroke(Vector2 pixels, bool begin, Color32 colour, bool eraser) {
    if (!canvas_) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const float radius = settings ? settings->CurrentRadius() : 26;
    const bool changed = begin ? canvas_->Stamp(pixels, radius, colour, eraser)
                               : canvas_->Line(lastPoint_, pixels, radius, colour, eraser);
    lastPoint_ = pixels;
    if (!changed) return;
    OnPainterDraw().Raise(*this, pixels, !eraser);
    OnPencilDrew().Raise();
    CompletenessIsCalculated = false;
    measureAgain_ = true;
}

void ContourDrawable::MyDraw(Vector2 local, Color32 colour, bool begin) {
    if (const ZoneTemplate* zone = Template()) Stroke(zone->ToPixels(local), begin, colour, false);
    UploadDirty();
}

void ContourDrawable::MyDrawEraser(Vector2 local, bool begin) {
    if (const ZoneTemplate* zone = Template()) Stroke(zone->ToPixels(local), begin, Color32(0, 0, 0, 0), true);
    UploadDirty();
}

void ContourDrawable::AutoWin() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!canvas_ || !settings) return;
    OnPencilDrew().Raise();
    canvas_->Fill(settings->MarkerColor);
    CompletenessIsCalculated = false;
    measureAgain_ = true;
    UploadDirty();
}

void ContourDrawable::MySave() { measureAgain_ = true; }

void ContourDrawable::PaintNow() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const bool held = Input::GetMouseButton(0);
    const Vector3 screen = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        startedOnWidget = PressBlocker() && PressBlocker()(Vector2(screen.x, screen.y));
        pressing_ = false;
    }
    if (!held) {
        if (pressing_) measureAgain_ = true;
        pressing_ = false;
        return;
    }
    TimeSinceMousePress = Time::Now();
    if (startedOnWidget || !settings) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    const Vector3 local = sceneObject->transform->WorldToLocal().MultiplyPoint(world);
    const Vector2 pixels = template_->ToPixels(Vector2(local.x, local.y));
    const bool begin = !pressing_;
    smoothed_ = begin ? pixels : smoothed_ + (pixels - smoothed_) * kSmoothing;
    pressing_ = true;
    const bool eraser = settings->MarkerIsEraser;
    Stroke(smoothed_, begin, settings->MarkerColor, eraser);
}

void ContourDrawable::StartMeasure() {
    if (!canvas_ || processing_) return;
    measureAgain_ = false;
    lastMeasure_ = Time::Now();
    processing_ = Coloring::StartMeasure(template_, canvas_->TileSize(), canvas_->Snapshot());
}

void ContourDrawable::TakeMeasure() {
    if (!processing_) return;
    // A measurement is taken in the frame after it was queued, waiting for it if need be, so that a run replays
    // alike on any machine.
    while (!processing_->done.load(std::memory_order_acquire)) ::Engine::ThreadPool::WaitUntilIdle();
    const Measure& m = processing_->result;
    Completeness = m.completeness;
    ContourWeight = ContourCount = m.reached;
    AssignAverageColor(static_cast<float>(m.sumR), static_cast<float>(m.sumG), static_cast<float>(m.sumB),
                       static_cast<float>(m.sumA));
    processing_.reset();
    CompletenessIsCalculated = !measureAgain_;
}

void ContourDrawable::StopProcessingThread() {
    // The job owns what it reads, so waiting is only for its result.
    TakeMeasure();
}

void ContourDrawable::Update() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || !template_) return;
    if (!drawingEnabled_ && FadeAlpha == 0) return;
    const float duration = settings->ZoneFadeDuration;
    float step = duration > 0 ? Time::Delta() / duration : 1;
    if (!drawingEnabled_) step = -step;
    const float a = std::clamp(FadeAlpha + step, 0.f, 1.f);
    if (a != FadeAlpha) {
        FadeAlpha = a;
        ApplyFade();
    }
    if (!CameraSizeInitialized && IsDrawingInitialized()) {
        if (const Ref<Camera> camera = Camera::Main()) {
            CameraSize = camera->orthographicSize / PixelSize();
            CameraDiff = camera->transform->Position() - sceneObject->transform->Position();
            CameraSizeInitialized = true;
        }
    }
    if (drawingEnabled_) {
        PaintNow();
        UploadDirty();
        if (WasLoadedFromSave) {
            WasLoadedFromSave = false;
            ContourWeight = ContourCount = 0;
        }
        TakeMeasure();
        const bool nonstop = settings->NonstopCompletenessCalculations || Time::Now() - lastMeasure_ > kMeasureEvery;
        if (measureAgain_ && (!pressing_ || nonstop)) StartMeasure();
        IsComplete = CompletenessIsCalculated && !pressing_ && Completeness >= settings->SufficientCompleteness &&
                     Time::Now() - TimeSinceMousePress >= settings->DelayBeforeAccept;
        return;
    }
    if (IsLiving() && FadeAlpha == 0) {
        StopProcessingThread();
        if (canvas_ && measureAgain_) {
            // Painted since the last measurement: the file keeps the painting's own measure.
            const Measure m = MeasureCanvas(*template_, canvas_->TileSize(), canvas_->Snapshot());
            Completeness = m.completeness;
            ContourWeight = ContourCount = m.reached;
            AssignAverageColor(static_cast<float>(m.sumR), static_cast<float>(m.sumG), static_cast<float>(m.sumB),
                               static_cast<float>(m.sumA));
            measureAgain_ = false;
        }
        if (canvas_) {
            painting_ = canvas_->Flatten();
            canvas_.reset();
        }
        TearDownDrawing();
        SaveUserPainting();
        if (FadeDirection >= 1) WasLoadedFromSave = false;
    }
}

std::filesystem::path ContourDrawable::UserPaintingSavePath(std::string_view folder) const {
    // The path comes from scene data and the game; it never leaves the save folder.
    std::filesystem::path relative;
    for (const auto& part : std::filesystem::path(deriv_info.SrcPath)) {
        const std::string text = part.string();
        if (text.empty() || text == "." || text == ".." || text == "/" || part.has_root_name()) continue;
        relative /= part;
    }
    if (relative.empty()) relative = sceneObject ? sceneObject->name : "zone";
    relative += kExtension;
    return Folder(folder) / relative;
}

void ContourDrawable::SaveUserPainting() {
    if (!template_ || !UserPaintingExists()) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    PaintingFile file;
    file.tileSize = settings ? settings->TileSize : 64;
    const Pixmap<Color32> picture = canvas_ ? canvas_->Flatten() : *painting_;
    file.picture = picture;
    for (int ty = 0; ty * file.tileSize < picture.Height(); ++ty) {
        for (int tx = 0; tx * file.tileSize < picture.Width(); ++tx) {
            bool any = false;
            for (int y = ty * file.tileSize; !any && y < std::min(picture.Height(), (ty + 1) * file.tileSize); ++y) {
                for (int x = tx * file.tileSize; !any && x < std::min(picture.Width(), (tx + 1) * file.tileSize); ++x) {
                    any = picture(x, y).a != 0;
                }
            }
            if (any) file.nonemptyTiles.emplace_back(static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty));
        }
    }
    file.contourCount = ContourCount;
    file.averageColor = AverageColor();
    const float scale = std::min(SaveScale * (settings ? settings->SaveScale : 1), 1.f);
    const auto bytes =
        WritePainting(file, scale, settings && settings->SaveHalfDepth, settings && settings->SaveDither);
    const std::filesystem::path path = UserPaintingSavePath(SavePath_Temporary);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!Files::Save(path, bytes)) Log::Error(fmt::format("Could not save the painting {}", path.string()));
    if (auto& handler = ContourAnalyzisSettings::DrawingSaveHandler()) handler(*this);
}

bool ContourDrawable::LoadUserPainting() {
    EnsureTemplate();
    if (!template_ || UserPaintingExists()) return false;
    const std::filesystem::path path = UserPaintingSavePath(SavePath_Final);
    if (!Files::Exists(path)) return false;
    const auto bytes = Files::ReadBytes(path);
    const auto file = bytes ? ReadPainting(*bytes) : std::nullopt;
    if (!file) {
        // A damaged painting is set aside and the zone starts empty, as if none had been kept.
        Files::SetAside(path, "the painting is damaged");
        return false;
    }
    Pixmap<Color32> picture = file->picture;
    if (picture.Size() != template_->size) {
        picture = ImageProcessing::PixmapResampling::Resampled(picture, template_->size.X, template_->size.Y);
    }
    painting_ = picture;
    ContourCount = file->contourCount;
    AssignAverageColor(file->averageColor.r, file->averageColor.g, file->averageColor.b, 1);
    WasLoadedFromSave = true;
    return true;
}

void ContourDrawable::ForceLoadUserPainting() {
    if (loadedPainting_) return;
    const bool found = LoadUserPainting();
    if (IsLiving()) return;
    if (found) {
        loadedPainting_ = true;
        LoadUserDataAtStart = true;
        EnsureLook();
        UploadDirty(true);
    }
}

void ContourDrawable::TemporarySaves_Clear() {
    const std::filesystem::path root = Folder(SavePath_Temporary);
    for (const auto& file : FilesBelow(root)) Files::Delete(root / file);
}

void ContourDrawable::TemporarySaves_MakeFinal() {
    const std::filesystem::path from = Folder(SavePath_Temporary);
    const std::filesystem::path to = Folder(SavePath_Final);
    for (const auto& file : FilesBelow(from)) {
        std::error_code error;
        std::filesystem::create_directories((to / file).parent_path(), error);
        std::filesystem::remove(to / file, error);
        std::filesystem::rename(from / file, to / file, error);
        if (error) Log::Error(fmt::format("Could not keep the painting {}: {}", file.string(), error.message()));
    }
}

}  // namespace Zelk::ToolKit::Coloring
