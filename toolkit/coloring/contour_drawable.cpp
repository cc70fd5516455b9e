/*
 * Runs one colourable zone from opening to its kept picture: strokes go into a tiled canvas, a
 * background job measures them and brings them back into a flat painting, and that painting is
 * saved once the canvas has faded out. Enabling the drawing bakes the template, on the workers
 * where it can, and `Update` then drives the opening, the fades, the strokes, the measurement and
 * the save, frame by frame. The painting, the mask and the template move between whole pixels,
 * packed runs and textures, so code that needs pixels must ask the accessor that brings them back.
 * Workers read the canvas grids and share pixels with saves, so a job has to end and a save be
 * handed over before those pixels are written. Zones without a template skip the mask and the
 * measurement and save their tiles instead.
 */
#include "toolkit/coloring/contour_drawable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/packed_painting.h"
#include "toolkit/coloring/painting.h"
#include "toolkit/coloring/performance_test.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/template_authoring.h"
#include "toolkit/coloring/zone_baking.h"
#include "toolkit/engine/mesh/mesh_utils.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::Coloring {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;
namespace PixmapTexture = ImageProcessing::PixmapTextureExtensions;
using LegacyDrawing::CanvasBrushPreset;
using LegacyDrawing::CanvasPainter_CPU;

const PropertyId kColor("_Color");
const PropertyId kPaintingTex("_PaintingTex");
const PropertyId kFillingAlpha("_FillingAlpha");
const PropertyId kPaintingAlpha("_PaintingAlpha");
const PropertyId kOffsetSize("_OffsetSize");
const PropertyId kMaskTex("_MaskTex");
const PropertyId kMaskChannel("_MaskChannel");
const PropertyId kAASize("_AA_Size");
const PropertyId kColorR("_ColorR");
const PropertyId kColorB("_ColorB");
constexpr const char* kExtension = ".painting";

std::filesystem::path Folder(std::string_view folder) { return Files::ProfileFolder() / std::string(folder); }

/// Every file below a folder, as paths relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return found;
    // Error codes stand in for exceptions here: a missing folder gives an empty list, and an error
    // on the way ends the walk with the files found so far. The list is complete before callers
    // delete or move the files, so the walk is not disturbed by them.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) found.push_back(std::filesystem::relative(it->path(), root, error));
    }
    return found;
}

/// A relative path from scene data or the game, kept inside the save folder.
std::filesystem::path Contained(const std::string& path) {
    std::filesystem::path relative;
    for (const auto& part : std::filesystem::path(path)) {
        const std::string text = part.string();
        // Parts that would lead out of the folder or start at a root are dropped, not resolved:
        // "../x/./y" becomes "x/y" and "a/../b" becomes "a/b". A path made up of such parts alone
        // comes out empty, which the caller has to handle.
        if (text.empty() || text == "." || text == ".." || text == "/" || part.has_root_name()) continue;
        relative /= part;
    }
    return relative;
}

template <class T>
std::shared_ptr<T> Marked(std::shared_ptr<T> object) {
    RuntimeAssets::MarkGC(object.get());
    return object;
}

std::shared_ptr<Material> NewMaterial(std::string_view shader) { return Marked(Material::Create(shader)); }

std::shared_ptr<Material> CopyOf(const Material& material) { return Marked(material.Clone()); }

const Shader* FindShader(std::string_view name) { return Shader::Find(name); }

// Clearing the reference matters as much as destroying the object, as the getters make a new one
// when they find it empty.
void DestroyObject(Ref<SceneObject>& object) {
    if (object) Destroy(object);
    object = {};
}

Color32 Bytes(Color c) { return Color32(c); }

}  // namespace

/// A painting's file whose bytes the workers make, handed to the writer by the thread that runs the scene.
struct PendingSave {
    std::filesystem::path path;
    Engine::ThreadPool::Elsewhere<std::shared_ptr<std::string>> bytes;
    int frame = 0;
    /// The painting as the child sees it, at its full size, which the workers lay in before they make the bytes from
    /// it; none for a zone without a mask. Where the file keeps it as it is, it is the bytes' own pixels, at
    /// `seenAt`, and is had once the bytes are handed.
    std::shared_ptr<Pixmap<Color32>> seen;
    std::optional<std::size_t> seenAt;
    Int2D seenSize;
    /// The picture seen as a byte a pixel, which the workers name once they have laid it, and which the zone shows in
    /// its place; its names go where it has more colours than they can name.
    std::shared_ptr<IndexedPicture> indexed;
    /// Whether the zone shows it once the bytes are handed.
    bool shown = false;
};

namespace {

/// The saves made now, oldest first.
std::vector<std::shared_ptr<PendingSave>>& PendingSaves() {
    static std::vector<std::shared_ptr<PendingSave>> saves;
    return saves;
}

// How many frames `Update` leaves the workers to make the bytes before it takes them. Code that
// must write the painting again takes them sooner through `HandSave`.
constexpr int kSavingFrames = 3;

// Removes the save from the list before taking its bytes, so callers must pass a pointer of their
// own and not a reference into that list. A save whose bytes have already been taken does nothing
// more, which allows a second call from the zone that made it.
void Hand(const std::shared_ptr<PendingSave>& save) {
    std::erase(PendingSaves(), save);
    if (!save->bytes) return;
    std::shared_ptr<std::string> bytes = save->bytes.Take();
    if (save->seenAt) {
        // The picture seen and the file are one: the writer and the zone share it.
        std::shared_ptr<Color32[]> pixels(bytes, reinterpret_cast<Color32*>(bytes->data() + *save->seenAt));
        // The picture's pointer shares ownership of the string and points at the pixels inside it,
        // so the string lives as long as the picture. Neither may be resized or written from here
        // on, since the writer reads the same bytes.
        save->seen = std::make_shared<Pixmap<Color32>>(
            ImageProcessing::PixelArray<Color32>(std::move(pixels), save->seenSize.X * save->seenSize.Y),
            save->seenSize);
    }
    Files::SaveInBackground(save->path, std::move(bytes));
}

}  // namespace

// --- The template record -------------------------------------------------------------------------------------------

void ContourDerivativeInfo::Describe(Type<ContourDerivativeInfo>& type) {
    using D = ContourDerivativeInfo;
    type.Field("Version", &D::Version)
        .Field("DstMat", &D::DstMat)
        .Field("DstFrames", &D::DstFrames)
        .Field("MaskDFSize", &D::MaskDFSize)
        .Field("MostCommonColor", &D::MostCommonColor)
        .Field("MetadataFile", &D::MetadataFile)
        .Field("SrcPath", &D::SrcPath)
        .Field("GenerateDistanceFields", &D::GenerateDistanceFields)
        .Field("PixelsPerCmOverride", &D::PixelsPerCmOverride)
        .Field("UseSource", &D::UseSource)
        .Field("ReproductionMode", &D::ReproductionMode);
}

// Parsed on first use and then kept. Without a metadata file the result is null, which the callers
// test before they use it.
std::shared_ptr<ContourMetadata> ContourDerivativeInfo::Metadata() {
    if (!metadata && MetadataFile) metadata = ContourMetadata::FromBytes(MetadataFile->AsBytes());
    return metadata;
}

// Both go together: with the file left in place, the next call of `Metadata` would parse it again.
void ContourDerivativeInfo::ClearMetadata() {
    metadata.reset();
    MetadataFile.reset();
}

// An override below 1 counts as not set, and the settings' value holds.
int ContourDerivativeInfo::SkeletonMaxResolution_New(const ContourAnalyzisSettings& settings) const {
    return SkeletonMaxResolutionOverride < 1 ? settings.SkeletonMaxResolution : SkeletonMaxResolutionOverride;
}

// The two keywords are set as opposites, so the shader never sees both or neither of them after a
// call.
void ContourDerivativeInfo::SetVectorKeyword(Material& material, bool enable) {
    material.SetKeyword("VECTOR_ON", enable);
    material.SetKeyword("VECTOR_OFF", !enable);
}

// Fills an empty slot with a default reference first, so the caller gets an optional that holds a
// value.
std::optional<AssetWeakref>& ContourDerivativeInfo::SrcMesh() {
    if (!_SrcMesh) _SrcMesh.emplace();
    return _SrcMesh;
}
std::optional<AssetWeakref>& ContourDerivativeInfo::SrcMat() {
    if (!_SrcMat) _SrcMat.emplace();
    return _SrcMat;
}
std::optional<AssetWeakref>& ContourDerivativeInfo::SrcSpriteMesh() {
    if (!_SrcSpriteMesh) _SrcSpriteMesh.emplace();
    return _SrcSpriteMesh;
}

// --- Creation, events and queries ----------------------------------------------------------------------------------

void ContourDrawable::Describe(Type<ContourDrawable>& type) {
    using C = ContourDrawable;
    type.Field("deriv_info", &C::deriv_info)
        .Field("ZoneMaterialOverride", &C::ZoneMaterialOverride)
        .Field("SpatialResolution", &C::SpatialResolution)
        .Field("AutoDraw", &C::AutoDraw)
        .Field("RecolorSubstituteFrames", &C::RecolorSubstituteFrames)
        .Field("LoadUserDataAtStart", &C::LoadUserDataAtStart)
        .Field("SaveTilesGlobal", &C::SaveTilesGlobal)
        .Field("SaveScale", &C::SaveScale)
        .Field("FillingAlphaMax", &C::FillingAlphaMax)
        .Field("ShowHintAnimation", &C::ShowHintAnimation)
        .Field("DebugTilesMaterial", &C::DebugTilesMaterial)
        .Field("UpdateAntialiasing", &C::UpdateAntialiasing)
        .Field("PaintPath_Order", &C::PaintPath_Order);
}

ContourDrawable::ContourDrawable() = default;

// The job goes first, as it reads the tiles' grids that disposing of the canvas gives up.
ContourDrawable::~ContourDrawable() {
    StopProcessingThread();
    if (_painter) _painter->Dispose();
}

// One event for all the zones, made on first use; the zone that raised it is passed as the first
// argument.
Event<ContourDrawable&, const ContourDrawable::PainterDrawEventArgs&>& ContourDrawable::OnPainterDraw() {
    static Event<ContourDrawable&, const PainterDrawEventArgs&> event;
    return event;
}
Event<ContourDrawable&, const ContourDrawable::PainterDrawEventArgs&>& ContourDrawable::OnPainterErase() {
    static Event<ContourDrawable&, const PainterDrawEventArgs&> event;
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
// One test shared by all the zones. While it is empty, no press counts as blocked.
std::function<bool(Vector2)>& ContourDrawable::PressBlocker() {
    static std::function<bool(Vector2)> blocker;
    return blocker;
}

Ref<Renderer> ContourDrawable::ZoneRenderer() const {
    return sceneObject ? sceneObject->GetComponent<Renderer>() : Ref<Renderer>();
}

std::shared_ptr<Mesh> ContourDrawable::DrawingZoneMesh() const {
    return sceneObject ? SceneObjectExtensions::GetRendererMesh(sceneObject) : nullptr;
}

bool ContourDrawable::HasMesh() const { return DrawingZoneMesh() != nullptr; }

// With a template these are the bounds of the mesh. Without one the zone is as large as the
// camera's view, measured between two screen corners and centred on the zone's own origin. A
// missing camera or scene object gives empty bounds.
Bounds ContourDrawable::DrawingZoneBounds() const {
    if (HasTemplate()) {
        const auto mesh = DrawingZoneMesh();
        return mesh ? MeshUtils::CalculateBounds(*mesh) : Bounds();
    }
    Ref<Camera> camera = Camera::Main();
    if (!camera) camera = Camera::Current();
    if (!camera || !sceneObject) return {};
    const Vector3 p0 = camera->ScreenToWorldPoint(Vector3(0, 0, 0));
    const Vector3 p1 = camera->ScreenToWorldPoint(
        Vector3(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0));
    const Vector3 at = sceneObject->transform->Position();
    const Matrix4x4 toLocal = sceneObject->transform->WorldToLocal();
    const float sx = toLocal.MultiplyVector(at + Vector3(p1.x - p0.x, 0, 0)).Magnitude();
    const float sy = toLocal.MultiplyVector(at + Vector3(0, p1.y - p0.y, 0)).Magnitude();
    return Bounds(Vector3(), Vector3(sx, sy, 0));
}

// The rectangle over which the painting's pixels are spread, in the zone's local space. The pixel
// size, the canvas coordinate system and the guide paths are derived from it, so they stay aligned
// only while they all use this one.
Rect ContourDrawable::DrawingZoneFullRect() const {
    if (HasTemplate()) {
        const auto mesh = DrawingZoneMesh();
        return mesh ? MeshUtils::FullUVRect(mesh) : Rect();
    }
    const Bounds b = DrawingZoneBounds();
    return Rect(b.Min().x, b.Min().y, b.Size().x, b.Size().y);
}

// The length of one pixel's diagonal in world units, divided by the root of 2: a square pixel of
// side 0.02 has a diagonal of about 0.0283 and gives 0.02. Before the drawing is set up the result
// is 1.
float ContourDrawable::PixelSize() {
    if (!IsDrawingInitialized() || !sceneObject) return 1;
    const Rect r = DrawingZoneFullRect();
    const Int2D s = PaintingTextureSize();
    const Vector3 d = sceneObject->transform->LocalToWorld().MultiplyVector(
        Vector3(r.width / static_cast<float>(std::max(1, s.X)), r.height / static_cast<float>(std::max(1, s.Y)), 0));
    return d.Magnitude() / 1.4142135f;
}

// With a template the painting counts as present once its texture exists; without one the canvas
// itself is the painting.
bool ContourDrawable::UserPaintingExists() const {
    return HasTemplate() ? PaintingTexture != nullptr : _painter != nullptr;
}

// The sums are weighted by alpha, so dividing by the summed alpha gives the mean colour: a red sum
// of 12750 over an alpha of 85 is 150. With no paint the result is transparent, which also avoids
// a division by zero.
Color32 ContourDrawable::AverageColor() const {
    if (sumA <= 0) return Color32(0, 0, 0, 0);
    const auto channel = [this](float sum) { return static_cast<std::uint8_t>(std::clamp(sum / sumA, 0.f, 255.f)); };
    return Color32(channel(sumRA), channel(sumGA), channel(sumBA), 255);
}

std::shared_ptr<Material> ContourDrawable::ZoneMaterial() const {
    if (ZoneMaterialOverride) return ZoneMaterialOverride;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    return settings ? settings->DrawingZoneMaterial : nullptr;
}

// The size is settled once and kept. Loading a kept painting stores the file's tile size here,
// which then takes precedence over the settings, so that its tile indices still fit.
int ContourDrawable::TileSize() {
    if (_TileSize >= 1) return _TileSize;
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance())
        _TileSize = settings->TileSize;
    return _TileSize;
}

void ContourDrawable::AssignAverageColor(float r, float g, float b, float a) {
    sumRA = r;
    sumGA = g;
    sumBA = b;
    sumA = a;
    if (!RecolorSubstituteFrames || !sceneObject) return;
    const Ref<Transform> parent = sceneObject->transform->Parent();
    if (!parent) return;
    // Siblings are matched by name: zone "leaf" recolours "leaf_1" and "leaf_back", but not
    // "leafy". They keep their own alpha and take just the average's colour.
    const std::string prefix = sceneObject->name + "_";
    const Color32 average = AverageColor();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const Ref<SceneObject> sibling = parent->GetChild(i)->sceneObject;
        if (!sibling->name.starts_with(prefix)) continue;
        const Ref<Renderer> renderer = sibling->GetComponent<Renderer>();
        if (!renderer || renderer->materials.empty() || !renderer->materials.front()) continue;
        Material& material = *renderer->materials.front();
        if (!material.HasProperty(kColor)) continue;
        const Color now = material.GetColor(kColor);
        material.SetColor(kColor, Color(average.r / 255.f, average.g / 255.f, average.b / 255.f, now.a));
    }
}

// The flag is set before the event is raised, so handlers see the new state, and `InitDrawing`
// comes last, as it may take the flag back when the zone cannot be opened. Setting the same value
// again raises nothing.
void ContourDrawable::SetDrawingEnabled(bool value) {
    if (value == _DrawingEnabled) return;
    _DrawingEnabled = value;
    (value ? OnStartDrawDetail() : OnEndDrawDetail()).Raise(*this);
    InitDrawing();
}

// --- Life cycle ----------------------------------------------------------------------------------------------------

void ContourDrawable::LoadRule() {
    // Without settings nothing can be painted, so the kept picture is loaded then as well,
    // whatever the flag says.
    if (LoadUserDataAtStart || !ContourAnalyzisSettings::Instance()) ForceLoadUserPainting();
}

// The template is made sure of before the loading, which depends on whether there is one.
// `started` is set last, so that `OnEnabled` loads only when the zone is enabled again later.
void ContourDrawable::Start() {
    TemplateAuthoring::EnsureTemplate(*this);
    if (const Ref<Collider> collider = sceneObject->GetComponent<Collider>()) Destroy(collider);
    LoadRule();
    started = true;
}

void ContourDrawable::OnEnabled() {
    if (started) LoadRule();
}

void ContourDrawable::OnDestroyed() {
    HandSave();
    _Opening.Drop();
    StopProcessingThread();
    if (_painter) _painter->Dispose();
    _painter.reset();
}

// Goes further than `MakeUndrawable`: the metadata, the template's material, its frames and its
// mesh go too. The save is handed over first and the job is stopped before the canvas goes, since
// both may still use the zone's pixels.
void ContourDrawable::ReleaseAssets() {
    HandSave();
    _Opening.Drop();
    StopProcessingThread();
    SetPainterNull();
    _trajectory_smoother.reset();
    AllowedTiles.reset();
    NonemptyTiles.reset();
    _PaintingMaterial.reset();
    _DrawingZoneMaterial.reset();
    ZoneMaterialOverride.reset();
    LetGoOfPictures();
    deriv_info.ClearMetadata();
    // The template's material holds its distance fields, here and on the device.
    _PackingTemplate.Drop();
    _PackedTemplate.reset();
    deriv_info.DstMat.reset();
    deriv_info.DstFrames.clear();
    deriv_info.DstMesh.reset();
}

void ContourDrawable::OnCopiedFrom(const Component& original) {
    const auto& zone = static_cast<const ContourDrawable&>(original);
    const std::shared_ptr<Texture> shared = deriv_info.DstMat ? deriv_info.DstMat->MainTexture() : nullptr;
    // When the original still holds its template whole, the copy goes on sharing it. Once it is
    // packed or being packed, the shared texture no longer serves both, and the copy gets a
    // texture and a material of its own.
    if ((!zone._PackedTemplate && !zone._PackingTemplate) || !shared) return;
    const std::shared_ptr<const TemplateAuthoring::PackedFields> packed = zone.PackedTemplate();
    auto texture = std::make_shared<Texture>(shared->Width(), shared->Height());
    texture->name = shared->name;
    texture->filterMode = shared->filterMode;
    texture->wrapMode = shared->wrapMode;
    // The deflated pixels are never written: the two zones share them. A copy made as the zone opens shows the zone's
    // own template, which the zone then keeps on the device, until a reset shows the copy's.
    texture->Discard();
    _PackedTemplate = packed;
    // The material is cloned before its texture is changed, or the original zone would be given
    // the copy's empty texture as well.
    deriv_info.DstMat = CopyOf(*deriv_info.DstMat);
    deriv_info.DstMat->SetMainTexture(texture);
}

void ContourDrawable::LetGoOfPictures() {
    LoadedUserTextureMaterial.reset();
    DebugTilesMaterial.reset();
    LetGoOfMask();
    _BakedMaskTexture.reset();
    _BakedZoneTexture.reset();
    _CanvasMaskTexture.reset();
    // With the mask texture gone there is nothing that was let go. A flag left standing would make
    // `ShowWholeMask` skip its work on the next texture.
    _MaskLetGo = false;
    _PaintingPixmap.reset();
    _PackedPainting.reset();
    PaintingTexture.reset();
    _BlankPainting.reset();
    _ClosedPicture.reset();
    _ClosedIndexed.reset();
    _ClosedMaterial.reset();
}

void ContourDrawable::OnApplicationQuit() {
    HandSave();
    StopProcessingThread();
}

void ContourDrawable::OnApplicationPause(bool paused) {
    // No frame steps while the app is away, so a save still being made would wait for its return: it is written now.
    if (paused) HandPendingSaves();
}

// The member is cleared first, and the closed picture is read only after `Hand`, which may be what
// creates it. It is kept only for a zone that was shown as closed when it was saved.
void ContourDrawable::HandSave() {
    if (!_Saving) return;
    const std::shared_ptr<PendingSave> save = std::exchange(_Saving, nullptr);
    Hand(save);
    if (!save->shown) return;
    _ClosedPicture = save->seen;
    // Empty indices mean that the picture had more colours than a byte can name, and the zone then
    // shows the full picture.
    if (save->indexed && !save->indexed->indices.Empty()) _ClosedIndexed = save->indexed;
}

// Works on a copy of the list because `Hand` removes entries from it. The zones keep their own
// pointer to the save, and their next `HandSave` finds the bytes gone but still takes over the
// picture.
void ContourDrawable::HandPendingSaves() {
    const auto saves = PendingSaves();
    for (const auto& save : saves) Hand(save);
}

// Called whenever the drawing is switched. Switching it off gives up the brushes and leaves the
// rest to the fade-out in `Update`. Switching it on either opens the zone at once or starts a bake
// on the workers, and then `Update` opens it some frames later.
void ContourDrawable::InitDrawing() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!_DrawingEnabled) {
        _Opening.Drop();
        if (settings) settings->ClearBrushCollections(this);
        // The canvas, still drawn while the zone fades out, forgets the brush it last stamped with, which went with
        // the zone's brushes, and lets go of its tinted grid: a zone reopened before the fade-out ends paints with new
        // ones.
        if (_painter) {
            _painter->Brush = nullptr;
            _painter->CheckBrushChanges();
        }
        if (IsComplete) NextOnComplete = false;
        return;
    }
    if (deriv_info.UseSource) return;
    // The painting is written into again only once its save has its bytes.
    HandSave();
    TemplateAuthoring::EnsureTemplate(*this);
    if (!IsDrawingInitialized()) {
        ResetDrawable();
        // `ResetDrawable` clears the flag that brought us here, so it is raised again.
        _DrawingEnabled = true;
    }
    if (!IsDrawingInitialized()) {
        NextOnComplete = true;
        if (ShowHintAnimation) {
            if (const auto hint = LegacyDrawing::DrawableHintAnimator::Instance()) hint->SetDrawable(*this);
        }
    }
    // A zone that shows a loaded painting cannot be painted, nor can one without settings, so the
    // flag goes back down and nothing is opened.
    if (LoadedUserData() || !settings) {
        _DrawingEnabled = false;
        return;
    }
    if (Completeness >= settings->ResetCompletenessAt) NextOnComplete = false;
    // The filter is shared by the tiles of every canvas and has to be set before the canvas makes
    // its first tiles.
    LegacyDrawing::CanvasPainter::TextureTile::filter_mode = settings->PaintingFilterMode;
    if (!NonemptyTiles) NonemptyTiles = std::make_shared<TileSet>();
    RecalculatePaintingTextureSize();
    // A zone that paints by hand bakes its template on the workers while it still shows it, and opens a few frames
    // later: the scene's thread only copies in what the bake reads, and makes the textures of what it made.
    const bool baked = _BakedMaskTexture && _BakedZoneTexture && HoldsMask();
    // The slow path is for a template zone at rest that has no complete bake. A zone still alive,
    // for example one reopened during its fade-out, one in reproduction mode and one whose bake is
    // ready go straight to `Open`.
    if (HasTemplate() && !ReproductionMode() && !IsLiving() && BakeIsPossible() && !baked) {
        const auto zoneMaterial = ZoneMaterial();
        Pixmap<Color32> pixels;
        if (const std::shared_ptr<Texture> fields = TemplateTexture()) pixels = Pixmap<Color32>(*fields);
        std::shared_ptr<BakedPixels> bake =
            BakedPixels::For(PaintingTextureSize(), pixels, deriv_info.MaskDFSize, zoneMaterial.get());
        // Without anything to bake from, the zone opens at once, and its materials ask for the
        // textures when they need them.
        if (bake) {
            // The bake and the packing of the template share one copy of its pixels, which the zone shows meanwhile
            // from the device's picture alone.
            PackTemplate(&pixels);
            _Opening = Engine::ThreadPool::Elsewhere<std::shared_ptr<BakedPixels>>([bake = std::move(bake)] {
                bake->Make();
                return bake;
            });
            // `Update` compares this frame number with the current one and takes the bake over
            // after `OpeningFrames`. Code that needs the textures sooner reaches them through
            // `BakeTextures`, which takes the bake over early.
            _OpeningFrame = Time::FrameCount();
            return;
        }
    }
    Open();
}

// Turns the workers' pixels into the zone's textures and then opens it. It runs on the scene's
// thread, from `Update` once the waiting frames are over or from `BakeTextures` when something
// needs the bake before that.
void ContourDrawable::TakeOverOpening() {
    const std::shared_ptr<BakedPixels> bake = _Opening.Take();
    // The zone is about to show its bake, and the device to make its pictures: the heaps first give back the room that
    // what went before left free in them.
    Engine::GiveBackFreedMemory();
    std::shared_ptr<Texture> mask, zone, canvasMask;
    // The area to paint is what the zone reads of its mask while it paints: it keeps the plane the bake made of it.
    _PackedMask.reset();
    _PaintableArea = std::make_shared<const Pixmap<std::uint8_t>>(bake->paintable, bake->size);
    bake->ToTextures(BakedMaskPixmap, AllowedTiles, mask, zone, canvasMask);
    // A zone that reopens keeps the mask texture that its painting material shows, which is baked alike.
    if (!_BakedMaskTexture) _BakedMaskTexture = std::move(mask);
    if (!_BakedZoneTexture) _BakedZoneTexture = std::move(zone);
    _CanvasMaskTexture = std::move(canvasMask);
    // The blank painting is kept only when the zone has no painting yet, in pixels or as a
    // texture; an existing one must not be replaced.
    if (!_PaintingPixmap && !PaintingTexture) _BlankPainting = std::move(bake->painting);
    Open();
}

void ContourDrawable::Open() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    // Brings back the mask and the painting that the closed zone had given up on the device,
    // before the materials below show them again.
    LeaveClosedPicture();
    CompletenessIsCalculated = true;
    FadeDirection = 1;
    if (HasTemplate()) {
        if (!IsLiving()) {
            if (const Ref<Renderer> renderer = ZoneRenderer()) renderer->SetMaterial(PaintingMaterial());
            // With the bake, nothing of the zone's draws its template again until a reset shows it, which makes its
            // picture on the device anew from its pixels, given back then, as they are for the next bake.
            bool readable = false;
            if (const std::shared_ptr<Texture> fields = deriv_info.DstMat ? deriv_info.DstMat->MainTexture() : nullptr;
                fields && BakeIsPossible() && !ReproductionMode()) {
                // The renderer has just been given the painting material, so the template is no
                // longer on screen. Readable pixels are remembered for packing; where only packed
                // ones are left, the texture is dropped if nobody else holds it.
                readable = fields->IsReadable();
                if (readable) {
                    fields->ForgetDevicePictures();
                } else if ((_PackingTemplate || _PackedTemplate) && HoldsTemplateAlone(fields)) {
                    fields->Discard();
                }
            }
            // Done outside the block above on purpose: `HoldsTemplateAlone` expects the material
            // and one local pointer as the texture's only holders. While `fields` was still in
            // scope there would be three, and the packing would be refused.
            if (readable) PackTemplate(nullptr);
        }
        // In reproduction mode the canvas is shown in full at once, and the marker takes the
        // template's commonest colour. Otherwise the canvas starts hidden and fades in.
        if (ReproductionMode()) {
            settings->MarkerColor = deriv_info.MostCommonColor;
            ApplyFadeAlpha(1, 1);
        } else {
            ApplyFadeAlpha(0, 1);
        }
    } else {
        // Without a template, an empty canvas has nothing to fade in, so it starts fully shown and
        // can be painted in the same frame. One that already holds tiles fades in from 0.
        const bool empty = !_painter || !_painter->Tiles || _painter->Tiles->empty();
        ApplyFadeAlpha(ReproductionMode() || empty ? 1 : 0, 1);
    }
}

// Swaps the closed zone from its painting and mask to one finished picture. Both pictures are
// taken out of their members first, so it is tried once, and a zone that has been opened again
// meanwhile simply drops them.
void ContourDrawable::ShowClosedPicture() {
    const std::shared_ptr<Pixmap<Color32>> picture = std::exchange(_ClosedPicture, nullptr);
    const std::shared_ptr<const IndexedPicture> indexed = std::exchange(_ClosedIndexed, nullptr);
    const Ref<Renderer> renderer = ZoneRenderer();
    if (_DrawingEnabled || FadeAlpha != 0 || IsLiving() || ReproductionMode() || LoadedUserTextureMaterial ||
        !_PaintingMaterial || !renderer || !PaintingTexture || !_BakedMaskTexture ||
        picture->Size() != PaintingTextureSize()) {
        return;
    }
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const FilterMode filter = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
    if (indexed && filter == FilterMode::Bilinear) {
        // A byte a pixel where the picture has few colours, as a child's painting has, drawn alike: the picture's
        // own pixels go once the disk has them.
        _ClosedMaterial = Marked(indexed->Showing());
    } else {
        const std::shared_ptr<Texture> texture = Marked(TextureShowing(*picture));
        texture->filterMode = filter;
        texture->wrapMode = TextureWrapMode::Clamp;
        texture->Apply(true);
        _ClosedMaterial = NewMaterial("Unlit/TintedTextureShader");
        _ClosedMaterial->SetMainTexture(texture);
    }
    // The queue and the tint are taken from the painting material, so the swap changes neither the
    // drawing order nor the zone's colour.
    _ClosedMaterial->renderQueue = _PaintingMaterial->renderQueue;
    if (_PaintingMaterial->HasProperty(kColor)) _ClosedMaterial->SetColor(kColor, _PaintingMaterial->GetColor(kColor));
    renderer->SetMaterial(_ClosedMaterial);
    // From here the renderer shows the closed picture alone, so the device can drop both textures.
    // They stay as objects, and `LeaveClosedPicture` fills them again.
    PaintingTexture->Discard();
    _BakedMaskTexture->Discard();
    if (_PaintingPixmap) {
        _PackedPainting = PackedPainting::Of(*_PaintingPixmap);
        // The whole pixels go only if the packing succeeded; otherwise they remain the zone's copy
        // of the painting.
        if (_PackedPainting) _PaintingPixmap.reset();
    }
    // The zone is closed: its canvas, its mask and its painting have gone, and the heaps give back the room they left.
    Engine::GiveBackFreedMemory();
}

void ContourDrawable::LeaveClosedPicture() {
    _ClosedPicture.reset();
    _ClosedIndexed.reset();
    // No closed material means that nothing was dropped on the device, so there is nothing to show
    // again.
    if (!_ClosedMaterial) return;
    _ClosedMaterial.reset();
    // The save at the end of the fade-out let go of the mask's pixels. They have to be there
    // before `ShowWholeMask`, which returns without doing anything when the zone holds no mask.
    if (!HoldsMask()) BakeTextures();
    // The closed zone's device let go of the whole mask's picture: it is shown again.
    _MaskLetGo = true;
    ShowWholeMask(true);
    if (PaintingTexture && (_PaintingPixmap || _PackedPainting)) ShowPixmap(*PaintingTexture, *PaintingPixmap());
}

// `_MaskLetGo` records the present state, and asking for the state already reached does nothing,
// so the fade may call this at each of its steps.
void ContourDrawable::ShowWholeMask(bool shown) {
    if (!_BakedMaskTexture || !HoldsMask() || shown != _MaskLetGo) return;
    if (shown) {
        // A packed mask is shown from pixels made whole for the device alone, as it takes them, and let go of then.
        if (BakedMaskPixmap) {
            ShowPixmap(*_BakedMaskTexture, *BakedMaskPixmap);
        } else {
            ShowPacked(*_BakedMaskTexture, _PackedMask);
        }
    } else {
        _BakedMaskTexture->Discard();
        // Nothing reads more of the mask than its green until it is shown again: it is kept packed meanwhile.
        if (BakedMaskPixmap) {
            // Called for what it leaves behind: the green plane is taken from the whole mask now,
            // because `PaintableArea` cannot make it from the packed one.
            PaintableArea();
            if ((_PackedMask = PackedPainting::Of(*BakedMaskPixmap))) BakedMaskPixmap.reset();
        }
    }
    _MaskLetGo = !shown;
}

// Unpacking moves the mask from one form to the other, so the zone holds it either whole or packed
// here. The result is null when it holds neither.
std::shared_ptr<Pixmap<Color32>> ContourDrawable::MaskPixmap() {
    if (!BakedMaskPixmap && _PackedMask) BakedMaskPixmap = std::exchange(_PackedMask, nullptr)->Unpacked();
    return BakedMaskPixmap;
}

// Made once from the whole mask and then shared. A running job keeps its own pointer to it, so the
// zone may let go of its mask while the job is still reading.
std::shared_ptr<const Pixmap<std::uint8_t>> ContourDrawable::PaintableArea() {
    if (!_PaintableArea && BakedMaskPixmap) {
        _PaintableArea =
            std::make_shared<const Pixmap<std::uint8_t>>(PaintableAreaOf(*BakedMaskPixmap), BakedMaskPixmap->Size());
    }
    return _PaintableArea;
}

void ContourDrawable::LetGoOfMask() {
    BakedMaskPixmap.reset();
    _PackedMask.reset();
    _PaintableArea.reset();
}

// Gives the template's texture with its pixels put back: a packing still under way is taken over
// first, then the packed fields are written into the texture and forgotten. Call it before
// anything reads the template or shows it directly.
std::shared_ptr<Texture> ContourDrawable::TemplateTexture() {
    const std::shared_ptr<Texture> texture = deriv_info.DstMat ? deriv_info.DstMat->MainTexture() : nullptr;
    PackedTemplate();
    if (const auto packed = std::exchange(_PackedTemplate, nullptr); packed && texture) {
        TemplateAuthoring::Unpack(*packed, *texture);
    }
    return texture;
}

// Const although it may take over a finished packing, so that a copied zone can ask its original
// for the packed template.
const std::shared_ptr<const TemplateAuthoring::PackedFields>& ContourDrawable::PackedTemplate() const {
    if (_PackingTemplate) _PackedTemplate = _PackingTemplate.Take();
    return _PackedTemplate;
}

// Counts owners. The material belongs to this record and, while it is shown, to the renderer: 1 or
// 2. The texture belongs to the material and to the caller's one pointer, hence 2. A caller that
// holds a second pointer to the texture would always be told no.
bool ContourDrawable::HoldsTemplateAlone(const std::shared_ptr<Texture>& texture) const {
    const Ref<Renderer> renderer = ZoneRenderer();
    const long shown = renderer && renderer->SharedMaterial() == deriv_info.DstMat ? 1 : 0;
    return deriv_info.DstMat.use_count() == 1 + shown && texture.use_count() == 2;
}

// Needs a template material with a texture. The pixels may be passed in when the caller has
// already copied them for the bake; with null they are copied from the texture here.
void ContourDrawable::PackTemplate(const Pixmap<Color32>* fields) {
    const std::shared_ptr<Texture> texture = deriv_info.DstMat->MainTexture();
    if (_PackingTemplate || _PackedTemplate || !texture->IsReadable() || texture->Format() != TextureFormat::RGBA32) {
        return;
    }
    // A template that a copy of the zone shares, or that another material shows, stays as it is: the others read it.
    if (!HoldsTemplateAlone(texture)) return;
    _PackingTemplate = Engine::ThreadPool::Elsewhere<std::shared_ptr<const TemplateAuthoring::PackedFields>>(
        [pixels = fields ? *fields : Pixmap<Color32>(*texture)] { return TemplateAuthoring::Packed(pixels); });
    _PackingFrame = Time::FrameCount();
    // The template is drawn only straight, as its fields are read, in the picture that the device has made of it.
    const Ref<Renderer> renderer = ZoneRenderer();
    // While the template is still on screen its device picture must stay, so only the readable
    // pixels are given up. Once something else is shown, the whole content can go.
    if (renderer && renderer->SharedMaterial() == deriv_info.DstMat) {
        texture->Apply(true);
    } else {
        texture->Discard();
    }
}

// Takes the zone back to its unpainted template, as if it had never been opened. What describes
// the template stays, and the counts, the fade and the painting start anew.
void ContourDrawable::ResetDrawable() {
    if (deriv_info.UseSource) return;
    Dispose(false);
    if (const Ref<Renderer> renderer = ZoneRenderer()) {
        if (deriv_info.DstMat) {
            // Called for its effect: the template may be packed, and its pixels have to be back in
            // the texture before the renderer shows it.
            TemplateTexture();
            renderer->SetMaterial(deriv_info.DstMat);
        }
        // A faded-in zone has its own renderer switched off. The test needs the flag as it was, so
        // it comes before the flag is cleared below.
        if (_DrawingEnabled) renderer->SetEnabled(true);
    }
    ContourWeight = ContourCount = 0;
    Completeness = 0;
    NextOnComplete = IsComplete = CompletenessIsCalculated = false;
    // An alpha sum of 1 makes the average opaque black; a sum of 0 would make it transparent.
    AssignAverageColor(0, 0, 0, 1);
    CameraSizeInitialized = IgnoreContourRadius = startedOnWidget = false;
    TimeSinceMousePress = FadeAlpha = 0;
    FadeDirection = 0;
    _DrawingEnabled = false;
    WasLoadedFromSave = LoadUserDataAtStart = false;
    PaintingTexture.reset();
    LoadedUserTextureMaterial.reset();
    if (sceneObject) {
        if (const Ref<AntialiasUpdater> updater = sceneObject->GetComponent<AntialiasUpdater>()) {
            Destroy(updater);
        }
    }
}

void ContourDrawable::Dispose(bool clear_deriv_info) {
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->ClearBrushCollections(this);
    }
    if (clear_deriv_info) {
        _PackingTemplate.Drop();
        _PackedTemplate.reset();
        deriv_info = {};
    }
    // Handing the save over may set a closed picture. That is why it comes before
    // `LetGoOfPictures`, which drops it again.
    HandSave();
    _Opening.Drop();
    _trajectory_smoother.reset();
    AllowedTiles.reset();
    NonemptyTiles.reset();
    PaintingShader = PaintingShader1 = nullptr;
    _PaintingMaterial.reset();
    SetPainterNull();
    SetCanvasCoordSysNull();
    SetDrawingZoneMaterialNull();
    SetDrawingZoneNull();
    LetGoOfPictures();
}

// Gives up what painting needs but leaves the zone showing its picture. Zones without a template,
// in reproduction mode or showing a loaded painting lose only their brushes and the debug
// material.
void ContourDrawable::MakeUndrawable() {
    if (const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance()) {
        settings->ClearBrushCollections(this);
    }
    DebugTilesMaterial.reset();
    if (!HasTemplate() || ReproductionMode() || LoadedUserTextureMaterial) return;
    _Opening.Drop();
    _trajectory_smoother.reset();
    AllowedTiles.reset();
    NonemptyTiles.reset();
    PaintingShader = PaintingShader1 = nullptr;
    SetPainterNull();
    SetCanvasCoordSysNull();
    SetDrawingZoneMaterialNull();
    SetDrawingZoneNull();
    // The painting material may show the mask again, from the device alone.
    ShowWholeMask(true);
    // Follows the line above because showing the mask again needs these pixels.
    LetGoOfMask();
    _BakedZoneTexture.reset();
    _CanvasMaskTexture.reset();
    // The painting texture keeps no copy of the pixels beside the device's while the pixmap holds them; a zone still
    // painting or fading out reads its painting back from the texture, which takes it over here.
    if ((_PaintingPixmap || _PackedPainting) && PaintingTexture && !PaintingTexture->IsReadable() &&
        (_DrawingEnabled || FadeAlpha != 0)) {
        const std::shared_ptr<Pixmap<Color32>> pixmap = PaintingPixmap();
        // The texture becomes the painting's only holder once the pixmaps below are dropped, so it
        // is made anew at the pixmap's size and filled before that happens.
        PaintingTexture->Reinitialize(pixmap->Width(), pixmap->Height());
        PixmapTexture::ToTexture(*pixmap, *PaintingTexture);
    }
    _PaintingPixmap.reset();
    _PackedPainting.reset();
}

// The order matters: finished saves and packings are taken over first, then a waiting opening,
// then the measurement, and only then the fade and the strokes. An idle zone leaves early, before
// any of the costly steps.
void ContourDrawable::Update() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    if (settings->DebugTiles) DisplayDebugTiles();
    if (_Saving && Time::FrameCount() - _Saving->frame >= kSavingFrames) HandSave();
    if (_PackingTemplate && Time::FrameCount() - _PackingFrame >= OpeningFrames) PackedTemplate();
    if (_ClosedPicture && !_Saving) ShowClosedPicture();
    if (_Opening) {
        // Until the bake is taken over the zone does nothing else, so neither the fade nor a
        // stroke can meet missing textures.
        if (Time::FrameCount() - _OpeningFrame < OpeningFrames) return;
        TakeOverOpening();
    }
    if (LoadedUserTextureMaterial || deriv_info.UseSource || (!_DrawingEnabled && FadeAlpha == 0)) return;
    // A measurement queued in the frame the drawing ended, as by an automatic win, is taken over before the fade-out
    // shows the painting and keeps it, or the painting would be kept without that paint.
    if (!_DrawingEnabled && HasTemplate() && !AutoDraw && !ReproductionMode()) {
        TakeOverMeasurement(settings->NonstopCompletenessCalculations);
        // Once the painting holds all of its paint, the canvas fading out is only drawn, from its tiles' pictures on
        // the device: its grids need not hold the paint a third time. Painted again, it is made anew from the painting.
        if (_painter && _painter->HoldsGrids() && _PaintedChanges == _painter->Changes()) {
            // The job holds the grids too, so it is cancelled first. Equal change numbers show
            // that all the paint on the canvas has already been laid into the painting.
            StopProcessingThread();
            _painter->LetGoOfGrids();
        }
    }
    // The share of the fade that this frame covers: 0.02 s of a fade of 0.5 s is 0.04, so it takes
    // 25 frames. The lower bound keeps a duration of 0 from dividing by zero, and reproduction
    // mode jumps in one step.
    float step = ReproductionMode() ? 1 : Time::Delta() / std::max(settings->ZoneFadeDuration, 1e-6f);
    if (!_DrawingEnabled) step = -step;
    const float a = std::clamp(FadeAlpha + step, 0.f, 1.f);
    if (a != FadeAlpha) ApplyFadeAlpha(a, step);
    if (!CameraSizeInitialized && IsDrawingInitialized()) {
        if (const Ref<Camera> camera = Camera::Main()) {
            // The camera's size is expressed in painting pixels, so it waits until the drawing is
            // set up and the pixel size is known. It is taken once per opening.
            CameraSize = camera->orthographicSize / PixelSize();
            CameraDiff = camera->transform->Position() - sceneObject->transform->Position();
            CameraSizeInitialized = true;
        }
    }
    if (_DrawingEnabled) {
        PaintNow();
        if (WasLoadedFromSave) {
            WasLoadedFromSave = false;
            ContourWeight = ContourCount = 0;
        }
        if (HasTemplate() && !AutoDraw && !ReproductionMode()) CompletenessStep();
    } else if (IsLiving() && FadeAlpha == 0) {
        // The fade-out has ended. The canvas goes before the objects it hangs from, and the
        // drawing zone before the material it shows. The paint is not lost, since the measurement
        // taken over earlier has laid it into the painting.
        SetPainterNull();
        SetCanvasCoordSysNull();
        SetDrawingZoneNull();
        SetDrawingZoneMaterialNull();
        StopProcessingThread();
        if (HasTemplate()) {
            // The canvas's tiles and their pictures on the device came from the heap a tile at a time; the save's
            // pictures, made next, are mapped one by one and never take that room: the heaps give it back first.
            Engine::GiveBackFreedMemory();
            SaveUserPainting();
            // Until it is painted again the zone shows its painting over the baked mask texture alone, and then the
            // picture that its save makes of them: the mask's pixels and the picture under the canvas are baked
            // again if it reopens. A job still running shares the mask with the zone and keeps it until it ends.
            if (_Saving) _Saving->shown = FadeDirection >= 0;
            // Must stay after the save, which takes its own pointers to the mask for the workers.
            // Without them the picture would be kept without its filling and contour.
            LetGoOfMask();
            _BakedZoneTexture.reset();
            _CanvasMaskTexture.reset();
        }
        if (FadeDirection >= 1) WasLoadedFromSave = false;
    }
}

// With automatic drawing or reproduction, strokes also advance at the fixed step, besides the call
// in `Update`.
void ContourDrawable::FixedUpdate() {
    if ((AutoDraw || ReproductionMode()) && _DrawingEnabled) PaintNow();
}

// --- Painting resolution and baking --------------------------------------------------------------------------------

void ContourDrawable::CalcRequiredTextureSize(int& w, int& h, float& scaledW, float& scaledH,
                                              float spatial_resolution) const {
    // The fallback of one pixel stands when there is no camera or scene object, so callers can
    // divide by the size.
    w = h = 1;
    scaledW = scaledH = 0;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !sceneObject) return;
    const Vector3 p = sceneObject->transform->Position();
    const Matrix4x4& m = sceneObject->transform->LocalToWorld();
    const Rect r = DrawingZoneFullRect();
    // The rectangle's width and height are taken to the world and on to the screen as two vectors,
    // so the zone's rotation and scale count towards the size it needs.
    const Vector3 first = m.MultiplyVector(Vector3(r.width, 0, 0));
    const Vector3 second = m.MultiplyVector(Vector3(0, r.height, 0));
    const Vector3 s0 = camera->WorldToScreenPoint(p);
    const Vector3 s1 = camera->WorldToScreenPoint(p + first);
    const Vector3 s2 = camera->WorldToScreenPoint(p + second);
    const RequiredSize size =
        RequiredSize::Of(Vector2(s1.x - s0.x, s1.y - s0.y), Vector2(s2.x - s0.x, s2.y - s0.y), spatial_resolution);
    w = size.w;
    h = size.h;
    scaledW = size.scaledW;
    scaledH = size.scaledH;
}

float ContourDrawable::CalcSpatialResolution_Auto(const ContourAnalyzisSettings&) {
    const float a = ContourAnalyzisSettings::AutoSpatialResolution();
    float b = ContourAnalyzisSettings::MaxBakingPixels();
    if (!(b > 0)) b = static_cast<float>(Screen::Width()) * static_cast<float>(Screen::Height());
    int w = 1, h = 1;
    float sw = 0, sh = 0;
    CalcRequiredTextureSize(w, h, sw, sh, 1);
    // The value grows with the pixels that the zone would need beyond the budget: 4,000,000 pixels
    // against a budget of 1,000,000 give a factor of 4. A zone within its budget uses the measured
    // value, but at least 1.
    return SpatialResolution * std::max(a, std::max(1.f, static_cast<float>(w) * static_cast<float>(h) / b));
}

float ContourDrawable::CalcSpatialResolution_Old(const ContourAnalyzisSettings& settings) {
    const float ppcm = deriv_info.PixelsPerCmOverride >= 0 ? deriv_info.PixelsPerCmOverride : settings.PixelsPerCm;
    const float r = SpatialResolution * settings.SpatialResolution;
    // A screen finer than the wanted density raises the value: 100 pixels per cm on a screen of
    // 200 gives a ratio of 0.5 and doubles the result. A coarser screen leaves it alone, because
    // the ratio is capped at 1.
    if (ppcm > 0) return r / std::min(ppcm / PlatformUtils::PixelsPerCm(), 1.f);
    return r;
}

// Computed once, limited to the settings' range and then kept. The fallback of 1 without settings
// is not stored, so a later call can still find the real value.
float ContourDrawable::FinalSpatialResolution() {
    if (_FinalSpatialResolution > 0) return _FinalSpatialResolution;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return 1;
    const float value = ContourAnalyzisSettings::PerformanceMeasured() ? CalcSpatialResolution_Auto(*settings)
                                                                       : CalcSpatialResolution_Old(*settings);
    _FinalSpatialResolution = std::clamp(value, settings->SpatialResolutionMin, settings->SpatialResolutionMax);
    return _FinalSpatialResolution;
}

// An existing painting texture decides the size, since the painting, the mask and the canvas must
// agree with it. Otherwise the size is worked out once and held between 1 and 4096 on each side.
Int2D ContourDrawable::PaintingTextureSize() {
    if (PaintingTexture) return Int2D(PaintingTexture->Width(), PaintingTexture->Height());
    if (std::max(_PaintingTextureSize.X, _PaintingTextureSize.Y) < 1) {
        RequiredSize required;
        CalcRequiredTextureSize(required.w, required.h, required.scaledW, required.scaledH, FinalSpatialResolution());
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        _PaintingTextureSize = PaintingSizeFor(required, settings ? settings->DrawableResolutionOverride : 0);
        _PaintingTextureSize =
            Int2D(std::clamp(_PaintingTextureSize.X, 1, 4096), std::clamp(_PaintingTextureSize.Y, 1, 4096));
    }
    return _PaintingTextureSize;
}

// A size of zero marks the stored one as unknown. While a painting texture exists, its size is
// still the answer.
void ContourDrawable::RecalculatePaintingTextureSize() {
    _PaintingTextureSize = Int2D(0, 0);
    PaintingTextureSize();
}

bool ContourDrawable::BakeIsPossible() const {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    return settings && !deriv_info.UseSource && deriv_info.GenerateDistanceFields && settings->BakeDistanceFields;
}

std::shared_ptr<Texture> ContourDrawable::BakedMaskTexture() {
    if (!_BakedMaskTexture) BakeTextures();
    return _BakedMaskTexture;
}

std::shared_ptr<Texture> ContourDrawable::BakedZoneTexture() {
    if (!_BakedZoneTexture) BakeTextures();
    return _BakedZoneTexture;
}

std::shared_ptr<Texture> ContourDrawable::CanvasMaskTexture() {
    if (_CanvasMaskTexture) return _CanvasMaskTexture;
    if (!HoldsMask()) BakeTextures();
    // The member is tested again because the bake just above may have taken over an opening, which
    // brings a canvas mask of its own.
    if (const auto paintable = PaintableArea(); !_CanvasMaskTexture && paintable) {
        _CanvasMaskTexture = CanvasMaskShowing(paintable->Pixels(), paintable->Size());
    }
    return _CanvasMaskTexture;
}

void ContourDrawable::BakeTextures() {
    if (_BakedMaskTexture && _BakedZoneTexture && HoldsMask()) return;
    if (_Opening) {
        TakeOverOpening();
        if (_BakedMaskTexture && _BakedZoneTexture && HoldsMask()) return;
    }
    // A partial bake is not completed piece by piece: the mask's forms are dropped together and
    // baked again, so the pixels and the plane made from them cannot come from different bakes.
    LetGoOfMask();
    const auto zoneMaterial = ZoneMaterial();
    std::shared_ptr<Texture> mask, zone;
    BakeTextures(sceneObject ? sceneObject->name : "", PaintingTextureSize(), TemplateTexture().get(),
                 deriv_info.MaskDFSize, zoneMaterial.get(), BakedMaskPixmap, AllowedTiles, mask, zone);
    // A zone that reopens keeps the mask texture that its painting material shows, which is baked alike.
    if (!_BakedMaskTexture) _BakedMaskTexture = std::move(mask);
    if (!_BakedZoneTexture) _BakedZoneTexture = std::move(zone);
}

void ContourDrawable::BakeTextures(std::string_view name, Int2D tex_size, const Texture* deriv_tex, Vector2 MaskDFSize,
                                   const Material* zoneMaterial, std::shared_ptr<Pixmap<Color32>>& bakedMaskPixmap,
                                   std::shared_ptr<TileSet>& allowedTiles, std::shared_ptr<Texture>& bakedMaskTexture,
                                   std::shared_ptr<Texture>& bakedZoneTexture) {
    Coloring::BakeTextures(name, tex_size, deriv_tex, MaskDFSize, zoneMaterial, bakedMaskPixmap, allowedTiles,
                           bakedMaskTexture, bakedZoneTexture);
}

int ContourDrawable::BakingPerformanceTest() {
    BakeTextures();
    // The count has to be read before the reset, which lets go of the mask.
    const int pixels = BakedMaskPixmap ? BakedMaskPixmap->Count() : 0;
    ResetDrawable();
    return pixels;
}

// --- Materials, objects and the fade -------------------------------------------------------------------------------

std::shared_ptr<Material> ContourDrawable::PaintingMaterial() {
    // Made on first use. Each branch below stores the member before calling anything that asks for
    // this material again, and those inner calls end here.
    if (_PaintingMaterial) return _PaintingMaterial;
    // A material that shows the template itself, not a bake of it, has its pixels given back first.
    if (!BakeIsPossible() || ReproductionMode()) TemplateTexture();
    if (ReproductionMode() && deriv_info.DstMat) {
        _PaintingMaterial = CopyOf(*deriv_info.DstMat);
        UpdatePaintingTexture();
        return _PaintingMaterial;
    }
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    _PaintingMaterial = settings && settings->FillingAndDrawingMaterial ? CopyOf(*settings->FillingAndDrawingMaterial)
                                                                        : NewMaterial("Custom/FillingShader");
    if (deriv_info.DstMat) _PaintingMaterial->SetMainTexture(deriv_info.DstMat->MainTexture());
    _PaintingMaterial->SetTexture(kPaintingTex, PaintingTexture);
    _PaintingMaterial->SetFloat(kFillingAlpha, 0);
    _PaintingMaterial->SetFloat(kPaintingAlpha, 0);
    // The filling and the contour take the zone's colours.
    if (const auto zone = ZoneMaterial()) {
        // The same four names are read from the zone's material and set on this one.
        for (const char* name : {"_ColorR", "_ColorG", "_ColorB", "_ColorA"}) {
            _PaintingMaterial->SetColor(PropertyId(name), zone->GetColor(PropertyId(name)));
        }
    }
    deriv_info.SetVectorKeyword(*_PaintingMaterial);
    if (BakeIsPossible()) {
        _PaintingMaterial->SetMainTexture(BakedMaskTexture());
        // The bake holds finished pixels in place of distance fields, so the vector reading chosen
        // above for the template is switched off.
        ContourDerivativeInfo::SetVectorKeyword(*_PaintingMaterial, false);
    }
    // Two shaders are remembered because `ApplyFadeAlpha` swaps between them: the material's own
    // while fading and the one found by name at full alpha.
    PaintingShader = &_PaintingMaterial->GetShader();
    PaintingShader1 = FindShader("Custom/FillingShader");
    return _PaintingMaterial;
}

std::shared_ptr<Material> ContourDrawable::DrawingZoneMaterial() {
    if (_DrawingZoneMaterial) return _DrawingZoneMaterial;
    const auto zone = ZoneMaterial();
    if (!BakeIsPossible()) TemplateTexture();
    _DrawingZoneMaterial = zone ? CopyOf(*zone) : NewMaterial("Custom/DrawingZone");
    if (deriv_info.DstMat) _DrawingZoneMaterial->SetMainTexture(deriv_info.DstMat->MainTexture());
    _DrawingZoneMaterial->renderQueue = RenderQueue_DrawingZone;
    deriv_info.SetVectorKeyword(*_DrawingZoneMaterial);
    if (BakeIsPossible()) {
        // The baked picture already has the zone's colours, so a plain textured shader shows it.
        // The queue set above has to survive the change of shader, hence the helper.
        SetShaderKeepQueue(*_DrawingZoneMaterial, FindShader("Unlit/TintedTextureShader"));
        _DrawingZoneMaterial->SetMainTexture(BakedZoneTexture());
        ContourDerivativeInfo::SetVectorKeyword(*_DrawingZoneMaterial, false);
    }
    return _DrawingZoneMaterial;
}

Ref<SceneObject> ContourDrawable::DrawingZone() {
    if (_DrawingZone) return _DrawingZone;
    _DrawingZone = SceneObject::Create("<DrawingZone>", sceneObject->transform);
    _DrawingZone->transform->SetLocalPosition({});
    _DrawingZone->transform->SetLocalRotation(Quaternion());
    _DrawingZone->transform->SetLocalScale(Vector3(1, 1, 1));
    // A renderer of the same kind as the zone's, so that a skinned zone's copy follows the same bones.
    const Ref<Renderer> own = ZoneRenderer();
    const auto mesh = DrawingZoneMesh();
    ComponentExtensions::CopyTo(own, _DrawingZone);
    Ref<Renderer> copy = _DrawingZone->GetComponent<Renderer>();
    // A zone without a renderer to copy still gets a plain one, so that the material has somewhere
    // to go.
    if (!copy) copy = _DrawingZone->AddComponent<MeshRenderer>();
    if (own) {
        copy->sortingLayer = own->sortingLayer;
        copy->sortingOrder = own->sortingOrder;
    }
    if (mesh) {
        const Bounds b = MeshUtils::CalculateBounds(*mesh);
        const Ref<BoxCollider> box = _DrawingZone->AddComponent<BoxCollider>();
        box->center = b.center;
        box->size = b.Size();
    }
    copy->SetMaterial(DrawingZoneMaterial());
    if (ReproductionMode()) copy->SetEnabled(false);
    return _DrawingZone;
}

// Makes one local unit equal to one painting pixel, with canvas pixel `canvas_offset` on the
// painting's pixel (0, 0). For a rectangle starting at -2, 4 wide, with 200 pixels and an offset
// of 1, the scale is 0.02 and the origin -2.01, so canvas pixel 1 lies at -1.99, the centre of the
// first pixel.
Ref<SceneObject> ContourDrawable::canvas_coodrsys() {
    if (_canvas_coodrsys) return _canvas_coodrsys;
    _canvas_coodrsys = SceneObject::Create("CanvasCoordSystem", sceneObject->transform);
    const Rect r = DrawingZoneFullRect();
    const Int2D s = PaintingTextureSize();
    const Vector2 p(r.width / static_cast<float>(std::max(1, s.X)), r.height / static_cast<float>(std::max(1, s.Y)));
    _canvas_coodrsys->transform->SetLocalRotation(Quaternion());
    _canvas_coodrsys->transform->SetLocalScale(Vector3(p.x, p.y, 1));
    const Vector2 at = Vector2(r.x, r.y) + Vector2(p.x * (0.5f - canvas_offset.x), p.y * (0.5f - canvas_offset.y));
    _canvas_coodrsys->transform->SetLocalPosition(Vector3(at.x, at.y, 0));
    return _canvas_coodrsys;
}

// The way to the canvas for code that may change it, and it is made on demand. A canvas whose
// grids were let go cannot be painted, so it is replaced by a new one filled from the painting.
CanvasPainter_CPU& ContourDrawable::painter() {
    if (_painter) {
        // A measurement reads the tiles in place: whatever the canvas is wanted for, it is left to end first.
        JoinProcessingThread();
        if (_painter->HoldsGrids()) return *_painter;
        SetPainterNull();
    }
    _painter = std::make_unique<CanvasPainter_CPU>();
    CanvasPainter_CPU& canvas = *_painter;
    canvas.AllowedTiles = AllowedTiles;
    canvas.BackgroundColor = Color32(255, 255, 255, 255);
    // Neighbouring tiles share a column, so they are one pixel less than their size apart. A size
    // of 1 would put them all in one place.
    canvas.TileSize = std::max(2, TileSize());
    canvas.Parent = canvas_coodrsys()->transform;
    if (!HasTemplate() || ReproductionMode()) {
        canvas.CanvasMaterial = LegacyDrawing::CanvasPainter::DefaultCanvasMaterial();
    } else {
        canvas.CanvasMaterial = NewMaterial("Painter/CanvasMaskedShader");
        const Rect r = DrawingZoneFullRect();
        const Ref<SceneObject> zone = DrawingZone();
        const Matrix4x4 toCanvas = canvas.Parent->WorldToLocal() * zone->transform->LocalToWorld();
        const Vector3 low = toCanvas.MultiplyPoint(Vector3(r.x, r.y, 0));
        const Vector3 high = toCanvas.MultiplyPoint(Vector3(r.x + r.width, r.y + r.height, 0));
        // The template's rectangle in canvas pixels, from which the shader finds the mask. With a
        // scale of 0.02, an origin of -2.01 and a rectangle from -2 to 2, it starts at 0.5 and is
        // 200 wide.
        canvas.CanvasMaterial->SetVector(kOffsetSize, Vector4(low.x, low.y, high.x - low.x, high.y - low.y));
        canvas.CanvasMaterial->SetTexture(kMaskTex, DrawingZoneMaterial()->MainTexture());
        deriv_info.SetVectorKeyword(*canvas.CanvasMaterial);
        if (BakeIsPossible()) {
            // The canvas reads the mask's green alone, from a picture of its own, a quarter of the mask's size.
            canvas.CanvasMaterial->SetTexture(kMaskTex, CanvasMaskTexture());
            canvas.CanvasMaterial->SetVector(kMaskChannel, Vector4(0, 0, 0, 1));
            ContourDerivativeInfo::SetVectorKeyword(*canvas.CanvasMaterial, false);
        }
        // Set a second time because asking for the mask may have baked the zone just now, and the
        // bake decides which tiles are allowed.
        canvas.AllowedTiles = AllowedTiles;
    }
    canvas.CanvasMaterial->renderQueue = RenderQueue_Painter;
    if (HasTemplate() && (_PaintingPixmap || _PackedPainting)) {
        canvas.Begin();
        canvas.InitFromPixmap(*PaintingPixmap(), static_cast<int>(canvas_offset.x), static_cast<int>(canvas_offset.y),
                              NonemptyTiles);
        canvas.End();
    }
    // The canvas has just been filled from the painting, so the two agree at this change number.
    // `Update` compares against it before it lets the grids go.
    _PaintedChanges = canvas.Changes();
    return canvas;
}

// Looks for the painting in order: whole pixels, packed runs, the texture, the blank one made by
// the opening, and at last a new one of transparent white. The later cases also refresh the
// texture, which calls back here and finds the member set.
std::shared_ptr<Pixmap<Color32>> ContourDrawable::PaintingPixmap() {
    if (_PaintingPixmap) return _PaintingPixmap;
    if (_PackedPainting) {
        // A zone left keeps its painting packed, and shows it again as it reopens.
        _PaintingPixmap = std::exchange(_PackedPainting, nullptr)->Unpacked();
        return _PaintingPixmap;
    }
    // The blank one is taken out of its member whichever case follows, so it cannot be used later
    // for a zone that has since been painted.
    std::shared_ptr<Pixmap<Color32>> blank = std::exchange(_BlankPainting, nullptr);
    if (PaintingTexture) {
        _PaintingPixmap = std::make_shared<Pixmap<Color32>>(*PaintingTexture);
    } else if (blank && blank->Size() == PaintingTextureSize() && !ReproductionMode()) {
        // The opening made the blank painting on the workers.
        _PaintingPixmap = std::move(blank);
    } else {
        _PaintingPixmap = std::make_shared<Pixmap<Color32>>(PaintingTextureSize(), Color32(255, 255, 255, 0));
    }
    UpdatePaintingTexture();
    return _PaintingPixmap;
}

// Waits for the job to end, as it reads the grids, but keeps its results: a measurement can still
// be taken over after the canvas has gone.
void ContourDrawable::SetPainterNull() {
    JoinProcessingThread();
    if (_painter) _painter->Dispose();
    _painter.reset();
}
void ContourDrawable::SetCanvasCoordSysNull() { DestroyObject(_canvas_coodrsys); }
void ContourDrawable::SetDrawingZoneNull() { DestroyObject(_DrawingZone); }
void ContourDrawable::SetDrawingZoneMaterialNull() { _DrawingZoneMaterial.reset(); }

void ContourDrawable::UpdatePaintingTexture() {
    // The pixmap and the material asked for below may each call this method again. The lock turns
    // those inner calls into nothing, and the outer call finishes the work.
    if (UpdatePaintingTexture_RecursionLock) return;
    UpdatePaintingTexture_RecursionLock = true;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const FilterMode filter = settings ? settings->PaintingFilterMode : FilterMode::Bilinear;
    const std::shared_ptr<Pixmap<Color32>> pixmap = PaintingPixmap();
    if (ReproductionMode() && _painter && _painter->Tiles) {
        // No measurement brings the paint back in reproduction mode, so the tiles are copied here.
        // With tiles of 64 and an offset of 1, tile 1 lands at column 62 and overlaps tile 0 by
        // the shared column.
        for (const auto& [key, tile] : *_painter->Tiles) {
            if (!tile->pixmap) continue;
            pixmap->Blit(*tile->pixmap, tile->tx * (tile->size - 1) - static_cast<int>(canvas_offset.x),
                         tile->ty * (tile->size - 1) - static_cast<int>(canvas_offset.y));
        }
    }
    // The pixmap holds the painting, so the texture keeps no copy of it: it shows the pixmap's own pixels until the
    // device holds them.
    if (PaintingTexture) {
        if (PaintingTexture->Width() != pixmap->Width() || PaintingTexture->Height() != pixmap->Height()) {
            PaintingTexture->Reinitialize(pixmap->Width(), pixmap->Height());
        }
        ShowPixmap(*PaintingTexture, *pixmap);
    } else {
        PaintingTexture = Marked(TextureShowing(*pixmap));
        PaintingTexture->filterMode = filter;
        PaintingTexture->wrapMode = TextureWrapMode::Clamp;
        if (ReproductionMode() && _PaintingMaterial) _PaintingMaterial->SetMainTexture(PaintingTexture);
    }
    if (!ReproductionMode() && settings && !LoadedUserTextureMaterial) {
        // A painting without paint, as a zone opened for the first time has, adds nothing over the filling: the
        // material samples none, which is as clear, and the device makes no picture of it while the zone fades in.
        const bool blank = std::ranges::none_of(pixmap->Pixels(), [](Color32 c) { return c.a != 0; });
        PaintingMaterial()->SetTexture(kPaintingTex, blank ? nullptr : PaintingTexture);
    }
    UpdatePaintingTexture_RecursionLock = false;
}

// The queue is read before the shader changes and put back after it, so the drawing order stays. A
// null shader leaves the material as it is.
void ContourDrawable::SetShaderKeepQueue(Material& material, const Shader* shader) {
    if (!shader) return;
    const int queue = material.renderQueue;
    material.SetShader(shader);
    material.renderQueue = queue;
}

// At alpha 0 the renderer is switched off, not drawn invisibly. Tiles pass `apply_alpha` as false,
// because their own materials are tinted by the caller.
void ContourDrawable::EnableRendererOnAlpha(Renderer& renderer, float alpha, bool apply_alpha) {
    const std::shared_ptr<Material> material = PaintingMaterial();
    if (alpha != 0) {
        if (!renderer.Enabled()) renderer.SetEnabled(true);
        if (apply_alpha && material->HasProperty(kColor)) {
            Color c = material->GetColor(kColor);
            c.a = alpha_before_hide;
            material->SetColor(kColor, c);
        }
    } else {
        if (renderer.Enabled()) renderer.SetEnabled(false);
        if (apply_alpha && material->HasProperty(kColor)) {
            Color c = material->GetColor(kColor);
            alpha_before_hide = c.a;
            c.a = 0;
            material->SetColor(kColor, c);
        }
    }
}

// Sets the fade for the zone and its canvas together: 0 shows the zone's own renderer alone, 1 the
// canvas alone, and between them both are drawn. It also creates the canvas if there is none yet,
// which makes the first call the moment when an opened zone gets its tiles.
void ContourDrawable::ApplyFadeAlpha(float new_alpha, float alpha_step) {
    if (HasTemplate()) {
        // True only on the first step of a fade-out, while the stored alpha is still 1. The
        // painting is brought up to date here, once, before it comes back into view.
        if (!_DrawingEnabled && FadeAlpha == 1) {
            // The fade-out shows the mask and the painting again beside the canvas, the most that the zone draws at
            // once, and ends with its save: the heaps first give back the room they hold free.
            Engine::GiveBackFreedMemory();
            UpdatePaintingTexture();
            // The texture holds the painting's pixels until the device has them: the zone keeps it packed from now
            // on, as it does once it is left, and its save lays it out from its runs.
            if (_PaintingPixmap && !ReproductionMode() && !LoadedUserTextureMaterial) {
                if ((_PackedPainting = PackedPainting::Of(*_PaintingPixmap))) _PaintingPixmap.reset();
            }
        }
        if (!ReproductionMode()) {
            const std::shared_ptr<Material> material = PaintingMaterial();
            SetShaderKeepQueue(*material, new_alpha == 1 ? PaintingShader1 : PaintingShader);
            const Ref<Renderer> renderer = ZoneRenderer();
            // With a negative direction the zone's renderer appears and disappears along with the
            // canvas. Otherwise the two are crossed, and the renderer is on whenever the canvas is
            // not at full alpha.
            if (FadeDirection < 0) {
                if (renderer) EnableRendererOnAlpha(*renderer, new_alpha, true);
                material->SetFloat(kFillingAlpha, FillingAlphaMax * new_alpha);
                material->SetFloat(kPaintingAlpha, new_alpha);
            } else {
                // Fading in shows no filling. Fading out brings it back as the canvas goes: with a
                // maximum of 0.8 and an alpha of 0.25 it stands at 0.6.
                material->SetFloat(kFillingAlpha, alpha_step > 0 ? 0 : (1 - new_alpha) * FillingAlphaMax);
                material->SetFloat(kPaintingAlpha, new_alpha == 1 ? 0 : 1);
                if (renderer) EnableRendererOnAlpha(*renderer, 1 - new_alpha, true);
                // Faded in, the zone shows its paint on the canvas, and the painting is not drawn until it fades out,
                // which writes the texture anew from the pixmap: until then the device need not keep its picture.
                if (new_alpha == 1 && _DrawingEnabled && _PaintingPixmap && PaintingTexture &&
                    !LoadedUserTextureMaterial) {
                    PaintingTexture->Discard();
                }
            }
            // Faded in, the zone's own renderer is off, and the canvas reads the mask from a picture of its own: the
            // device need not keep the whole mask's until the renderer shows it again, as the zone fades out.
            ShowWholeMask(FadeDirection < 0 || new_alpha != 1);
            DrawingZoneMaterial()->SetColor(kColor, Color(1, 1, 1, new_alpha));
        }
    }
    // A zone without a mesh has nothing to show in place of its canvas, so the alpha may rise but
    // not fall unless the direction is negative.
    if (!HasMesh() && FadeDirection >= 0) new_alpha = std::max(new_alpha, FadeAlpha);
    // Fading out, a canvas that let its grids go is only drawn, as it is.
    CanvasPainter_CPU& canvas = _painter && !_painter->HoldsGrids() && !_DrawingEnabled ? *_painter : painter();
    const Ref<Renderer> own = ZoneRenderer();
    if (canvas.Tiles) {
        for (const auto& [key, tile] : *canvas.Tiles) {
            if (tile->material) tile->material->SetColor(kColor, Color(1, 1, 1, new_alpha));
            if (tile->tfm && tile->tfm->renderer) {
                if (own) tile->tfm->renderer->sortingOrder = own->sortingOrder;
                EnableRendererOnAlpha(*tile->tfm->renderer, new_alpha, false);
            }
        }
    }
    // Stored last, because the tests above compare the new alpha with the one before.
    FadeAlpha = new_alpha;
}

void ContourDrawable::UpdateAA(Material& material) {
    if (!material.HasProperty(kAASize)) return;
    int w = 1, h = 1;
    float sw = 0, sh = 0;
    CalcRequiredTextureSize(w, h, sw, sh, 1);
    const Vector2 d(deriv_info.MaskDFSize.x / static_cast<float>(w) / 255,
                    deriv_info.MaskDFSize.y / static_cast<float>(h) / 255);
    // The distance that the field covers per screen pixel, as a fraction of a byte's range, taken
    // along the diagonal and doubled. A field size of 510 over 100 pixels is 0.02 on each axis, so
    // the result is about 0.057.
    material.SetFloat(kAASize, 2 * d.Magnitude());
}

// --- Painting input ------------------------------------------------------------------------------------------------

ContourDrawable::TrajectorySmoother::TrajectorySmoother(float markerTau)
    : tau(std::clamp(markerTau, 0.f, 1.f)), splin(SplineType::Hermite) {}

ContourDrawable::TrajectorySmoother& ContourDrawable::trajectory_smoother() {
    if (!_trajectory_smoother) {
        const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
        _trajectory_smoother = std::make_unique<TrajectorySmoother>(settings ? settings->MarkerTau : 0.1f);
    }
    return *_trajectory_smoother;
}

// Turns the pointer's positions, one a frame, into a chain of pixels. The last four smoothed
// positions weight a curve, and the callback gets each pixel the curve reaches, with `true` on the
// first point of a stroke.
void ContourDrawable::TrajectorySmoother::NewPoint(Vector3 p, float, const std::function<void(Int2D, bool)>& callback,
                                                   bool ignore_tau) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const float markerTau = settings ? settings->MarkerTau : 0.1f;
    // The smoothing time counted in frames: 0.1 s at 0.02 s a frame is 5. Longer frames smooth
    // less, so the stroke lags by a similar time at any frame rate.
    tau = markerTau / std::max(Time::Delta(), 1e-5f);
    if (!previous_data) {
        // A new stroke starts with all four points in one place, so nothing is carried over from
        // where the last one ended.
        p0 = p1 = p2 = p3 = Vector3(p.x, p.y, 0);
        previous_data = true;
        last = Int2D::Round(Vector2(p.x, p.y));
        callback(last, true);
        return;
    }
    const float d = settings ? settings->MarkerDistNoTau : 3;
    const float e = settings ? settings->MarkerTauPow : 1;
    // Gives 1 up to the distance `d` and falls beyond it: with a power of 1, twice the distance
    // gives 0.5.
    const auto f = [&](float distance) { return std::pow(1 / std::max(distance / std::max(d, 1e-6f), 1.f), e); };
    const Vector3 flat(p.x, p.y, 0);
    Vector3 n = flat;
    if (!ignore_tau) {
        // The share of the old position that is kept. A jump of 6 with `d` at 3 and a smoothing of
        // 5 frames keeps 0.5 × 5/6, about 0.42. Moves within `d` keep nothing and follow the
        // pointer exactly.
        const float k = (1 - f((flat - p3).Magnitude())) * tau / (tau + 1);
        n = flat * (1 - k) + p3 * k;
    }
    p0 = p1;
    p1 = p2;
    p2 = p3;
    p3 = n;
    // The type of an interpolator is fixed: a stroke without smoothing runs straight.
    SplineInterpolator linear(SplineType::Linear);
    SplineInterpolator& spline = ignore_tau ? linear : splin;
    const float tension = ignore_tau ? 1 : f((p2 - p1).Magnitude());
    const float length =
        2 * ((p1 - p0).Magnitude() + (p2 - p3).Magnitude() + ((p2 * 2 - p3) - (p1 * 2 - p0)).Magnitude());
    // The number of steps comes from the points' distances, doubled so that pixels are seldom
    // skipped: four points in a line, 3 apart, give 2 × (3 + 3 + 3) = 18 steps. A pointer at rest
    // gives none.
    const int c = static_cast<int>(std::ceil(length));
    if (c < 1) return;
    for (int i = 1; i <= c; ++i) {
        const Vector4 w = spline(static_cast<float>(i) / static_cast<float>(c), tension);
        const Vector2 q(w.x * p0.x + w.y * p1.x + w.z * p2.x + w.w * p3.x,
                        w.x * p0.y + w.y * p1.y + w.z * p2.y + w.w * p3.y);
        const Int2D r = Int2D::Round(q);
        // Several steps may round to the same pixel; it is reported once, until the curve moves
        // on.
        if (r != last) callback(r, false);
        last = r;
    }
}

void ContourDrawable::CalculateMouse(Vector3& mpos, int& paint_mode) {
    mpos = Vector3();
    paint_mode = 0;
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    if (!mouse) return;
    const Ref<Transform> system = canvas_coodrsys()->transform;
    const Vector3 origin = mouse->GetPos();
    const Vector3 normal = system->Forward();
    const float along = Vector3::Dot(Vector3(0, 0, 1), normal);
    // A canvas seen edge-on is parallel to the ray along z and is never hit, so there is no
    // position and no button counts.
    if (std::abs(along) < 1e-6f) return;
    const float t = Vector3::Dot(system->Position() - origin, normal) / along;
    const Vector3 hit = origin + Vector3(0, 0, t);
    const Vector3 local = system->WorldToLocal().MultiplyPoint(hit);
    mpos = Vector3(local.x, local.y, 0);
    // The first button paints, the second erases, and both together cancel out to 0.
    paint_mode = (mouse->GetButton(1) ? -1 : 0) + (mouse->GetButton(0) ? 1 : 0);
}

bool ContourDrawable::IsPointerOverUIObject() const {
    const auto& blocker = PressBlocker();
    if (!blocker) return false;
    const Vector3 at = InputMT::mousePosition();
    return blocker(Vector2(at.x, at.y));
}

// One frame of input: finds the pointer on the canvas, decides between painting, erasing and
// resting, and feeds the stroke. While the pointer rests it ends the stroke and has the result
// measured.
void ContourDrawable::PaintNow() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    Vector3 mpos;
    int mode = 0;
    CalculateMouse(mpos, mode);
    if (settings->MarkerIsEraser) mode = -mode;
    if (mode != 0) TimeSinceMousePress = Time::Now();
    if (!ReproductionMode()) {
        if (InputMT::GetMouseButtonDown(0) || InputMT::GetMouseButtonDown(1)) {
            // Where a press began decides for as long as it is held: one that started on a widget
            // does not paint even after it has moved onto the zone, until the next press.
            startedOnWidget = IsPointerOverUIObject();
            if (startedOnWidget) mode = 0;
        } else if (startedOnWidget) {
            mode = 0;
        }
    }
    CanvasPainter_CPU& canvas = painter();
    canvas.EraserMode = settings->MarkerIsEraser;
    // `UpdateBrush` reads the canvas's eraser flag, so the flag is set before it, here for the
    // chosen tool and again below for the button in use.
    UpdateBrush();
    canvas.PaintMode = settings->PaintMode;
    stroke_length = 0;
    TrajectorySmoother& smoother = trajectory_smoother();
    if (mode != 0) {
        canvas.EraserMode = mode < 0;
        UpdateBrush();
        // Strokes are taken only once the canvas is fully faded in, when the painting beneath is
        // no longer shown.
        if (FadeAlpha == 1) {
            canvas.Begin();
            smoother.NewPoint(
                mpos, 1 / FinalSpatialResolution(), [this](Int2D p, bool first) { Paint(p, first); },
                ReproductionMode());
            const int changed = canvas.End();
            if (const Ref<Renderer> own = ZoneRenderer(); own && canvas.Tiles) {
                for (const auto& [key, tile] : *canvas.Tiles) {
                    if (tile->tfm && tile->tfm->renderer) tile->tfm->renderer->sortingOrder = own->sortingOrder;
                }
            }
            if (changed > 0 && !settings->NonstopCompletenessCalculations) {
                OnPencilDrew().Raise();
                // The paint has changed, so a measurement of the older state is of no use. It is
                // cancelled and a new one starts when the button is up again, not during the
                // stroke.
                StopProcessingThread();
                CompletenessIsCalculated = false;
            }
        }
    } else {
        // The end of a stroke: the smoother forgets its points. A zone without a template is saved
        // after each stroke, having no measured fade-out to wait for.
        if (smoother.previous_data) {
            if (!HasTemplate()) SaveUserPainting();
            smoother.previous_data = false;
        }
        // Called in every resting frame, but it leaves at once while a job exists, finished or
        // not, so each change is measured once.
        StartProcessingThread();
    }
    UpdatePaintSound();
}

// Handles one pixel of the stroke's path and decides whether it gets a dab. It expects the canvas
// to exist and to be between its `Begin` and `End`.
void ContourDrawable::Paint(Int2D p, bool first_point) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || !_painter) return;
    CanvasPainter_CPU& canvas = *_painter;
    CanvasBrushPreset& preset = canvas.EraserMode ? settings->EraserBrushPreset() : settings->MarkerBrushPreset();
    CanvasBrushPreset::DrawableBrushCollection& collection = preset.GetBrushCollection(this);
    LegacyDrawing::CanvasPainterBrush* brush = collection.current_brush();
    const Vector2 point(static_cast<float>(p.X), static_cast<float>(p.Y));
    if (first_point) {
        paint_length = 0;
        canvas.Brush = brush;
    } else {
        const Vector2 d = point - last_paint_pos;
        // The length that drives the sound grows only over the area to paint, or everywhere when
        // the zone has no mask. The spacing of the dabs counts all of the way.
        if (const auto paintable = PaintableArea(); !paintable || paintable->Get(p.X, p.Y, 0) != 0) {
            stroke_length += d.Magnitude();
        }
        paint_length += d.Magnitude();
        const float size = brush ? brush->BrushSize() : 0;
        // Dabs are spaced by the brush's size: an interval of 0.25 with a brush of 40 and a scale
        // of 1 stamps after 10 pixels of path. The next brush of the collection is then taken.
        if (paint_length >= preset.interval * size * interval_scale) {
            paint_length = 0;
            collection.Advance(preset.random);
            canvas.Brush = collection.current_brush();
        } else {
            // Between dabs the canvas has no brush, and the same test below keeps the event from
            // being raised.
            canvas.Brush = nullptr;
        }
    }
    last_paint_pos = point;
    canvas.Paint(point.x, point.y);
    if (canvas.Brush) {
        const float s = _canvas_coodrsys ? _canvas_coodrsys->transform->LocalScale().x : 1;
        // The position is given in the zone's local units, not in canvas pixels, so it does not
        // depend on the resolution: pixel 150 at a scale of 0.02 is sent as 3. `Replay` divides by
        // its own scale to get back to pixels.
        PainterDrawEventArgs args{point.x * s, point.y * s, collection.current_id, {}};
        if (canvas.EraserMode) {
            OnPainterErase().Raise(*this, args);
        } else {
            args.brushColor = canvas.Brush->BrushColor();
            OnPainterDraw().Raise(*this, args);
        }
    }
}

// Works out the size and colour of the brush from the settings, the zone and the pen, and hands
// them to the zone's collection in the current preset. It has to follow each change of tool or
// colour.
void ContourDrawable::UpdateBrush() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    const bool eraser = _painter && _painter->EraserMode;
    const float scale = eraser ? settings->EraserScale : settings->MarkerScale;
    float radius = 0;
    const auto metadata = deriv_info.Metadata();
    if (IgnoreContourRadius || !HasTemplate()) {
        radius = scale / FinalSpatialResolution();
    } else if (metadata) {
        const auto pixmap = PaintingPixmap();
        // The average radius is a fraction of the painting's shorter side: 0.05 on 200 × 300
        // pixels at a scale of 1 is a radius of 10 and a brush of 20. Without metadata the radius
        // stays 0.
        radius = scale * metadata->AverageRadius * static_cast<float>(std::min(pixmap->Width(), pixmap->Height()));
    }
    Color32 colour = eraser ? Color32(255, 255, 255, 255) : settings->MarkerColor;
    float size = 2 * radius;
    if (InputMT::TouchPressureSupported()) {
        const float pressure = InputMT::touchPressure();
        // The altitude is divided by a quarter turn in radians, so a pen lying flat gives 0 and an
        // upright one gives 1.
        const float angle = InputMT::touchAltitude() / 1.5707964f;
        size *= settings->PenPressureRadius.Evaluate(pressure) * settings->PenAngleRadius.Evaluate(angle);
        colour.a = static_cast<std::uint8_t>(
            std::clamp(settings->PenPressureOpacity.Evaluate(pressure) * settings->PenAngleOpacity.Evaluate(angle) *
                           static_cast<float>(colour.a),
                       0.f, 255.f));
        const float m = settings->PenPressureInterval.Evaluate(pressure) * settings->PenAngleInterval.Evaluate(angle);
        // The interval can only shrink: a product of 2 gives 0.5, so the dabs come twice as close,
        // while values up to 1 leave the spacing alone.
        interval_scale = m > 1 ? 1 / m : 1;
    }
    CanvasBrushPreset& preset = eraser ? settings->EraserBrushPreset() : settings->MarkerBrushPreset();
    preset.GetBrushCollection(this).Update(size * preset.scale, colour);
}

void ContourDrawable::UpdatePaintSound() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    const bool eraser = _painter && _painter->EraserMode;
    CanvasBrushPreset& preset = eraser ? settings->EraserBrushPreset() : settings->MarkerBrushPreset();
    // Both sounds are updated each time, and the one not in use gets a length of 0, so it can stop
    // when the tool changes.
    preset.paintSoundState.Update(preset.paintSound, eraser ? 0 : stroke_length);
    preset.eraseSoundState.Update(preset.eraseSound, eraser ? stroke_length : 0);
}

// Paints the zone by stamping along the contour points of the metadata, then measures it like any
// other stroke. It does nothing without a template, a reference map or points.
void ContourDrawable::AutoWin() {
    if (!HasTemplate()) return;
    const auto metadata = deriv_info.Metadata();
    if (!metadata || !metadata->RefMap || !metadata->Points) return;
    const auto pixmap = PaintingPixmap();
    // Points are given in cells of the reference map: with a painting of 200 and a map of 50 the
    // factor is 4, so a point at 10 lands on canvas column 41 with an offset of 1.
    const float sx = static_cast<float>(pixmap->Width()) / static_cast<float>(metadata->RefMap->Width());
    const float sy = static_cast<float>(pixmap->Height()) / static_cast<float>(metadata->RefMap->Height());
    CanvasPainter_CPU& canvas = painter();
    canvas.EraserMode = false;
    UpdateBrush();
    canvas.Begin();
    bool first = true;
    for (const auto& point : *metadata->Points) {
        if (OnPencilDrew().HasHandlers()) {
            OnPencilDrew().Raise();
            // A handler of the event may have changed the marker, so the brush is made again
            // before the next dab.
            UpdateBrush();
        }
        Paint(Int2D::Round(Vector2(canvas_offset.x + sx * static_cast<float>(point.x),
                                   canvas_offset.y + sy * static_cast<float>(point.y))),
              first);
        first = false;
    }
    canvas.End();
    // The old job has to go first, as `StartProcessingThread` does nothing while one exists.
    StopProcessingThread();
    CompletenessIsCalculated = false;
    StartProcessingThread();
}

void ContourDrawable::MyDraw(float x, float y, Color32 color, int brushId) { Replay(x, y, brushId, &color); }

void ContourDrawable::MyDrawEraser(float x, float y, int brushId) { Replay(x, y, brushId, nullptr); }

// Stamps one recorded dab, with a null colour meaning the eraser. The tool and the colour are
// written into the shared settings and stay there afterwards. A brush index outside the collection
// stamps nothing.
void ContourDrawable::Replay(float x, float y, int brushId, const Color32* color) {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    CanvasPainter_CPU& canvas = painter();
    canvas.Begin();
    if (color) settings->MarkerColor = *color;
    settings->MarkerIsEraser = canvas.EraserMode = color == nullptr;
    UpdateBrush();
    CanvasBrushPreset& preset = color ? settings->MarkerBrushPreset() : settings->EraserBrushPreset();
    auto& collection = preset.GetBrushCollection(this);
    if (brushId >= 0 && brushId < static_cast<int>(collection.brushes.size())) {
        canvas.Brush = collection.brushes[static_cast<std::size_t>(brushId)].get();
        const float s = _canvas_coodrsys ? _canvas_coodrsys->transform->LocalScale().x : 1;
        canvas.Paint(x / s, y / s);
    }
    canvas.End();
}

// Reads the order of the guide paths as signed numbers from 1, where a minus means that the path
// runs backwards: "2,-3" gives 2 and -3. Other characters than digits and signs separate the
// numbers.
std::vector<int> ContourDrawable::PaintPath_Indices() {
    std::vector<int> indices;
    const auto metadata = deriv_info.Metadata();
    if (!metadata || !metadata->PaintPaths || metadata->PaintPaths->empty() || PaintPath_Order.empty()) return indices;
    const int paths = static_cast<int>(metadata->PaintPaths->size());
    int sign = 1;
    int number = 0;
    const auto flush = [&] {
        // Zero and numbers beyond the last path are dropped here, so callers can use the absolute
        // value less 1 as an index without a test of their own.
        if (number != 0 && number <= paths) indices.push_back(sign * number);
        sign = 1;
        number = 0;
    };
    for (const char c : PaintPath_Order) {
        if (c == '+') continue;
        if (c == '-') {
            sign = -sign;
        } else if (c >= '0' && c <= '9') {
            // The cap keeps a long row of digits from overflowing, as ten times 2^24 still fits an
            // int.
            number = std::min(number * 10 + (c - '0'), 1 << 24);
        } else {
            flush();
        }
    }
    // The last number has no separator after it, so it is added here.
    flush();
    return indices;
}

std::vector<Vector2> ContourDrawable::PaintPath() {
    std::vector<Vector2> track;
    const auto metadata = deriv_info.Metadata();
    if (!metadata || !metadata->PaintPaths) return track;
    const Rect r = DrawingZoneFullRect();
    for (const int h : PaintPath_Indices()) {
        const auto& points = (*metadata->PaintPaths)[static_cast<std::size_t>(std::abs(h) - 1)].Points;
        const int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) {
            // A negative number walks its path from the last point to the first. The points are
            // fractions of the zone's rectangle and are scaled to it below.
            const Vector2 p = points[static_cast<std::size_t>(h < 0 ? n - 1 - i : i)];
            track.emplace_back(r.x + r.width * p.x, r.y + r.height * p.y);
        }
    }
    return track;
}

// --- Completeness --------------------------------------------------------------------------------------------------

void ContourDrawable::StartProcessingThread() {
    // An existing job blocks a new one, even when it is finished, until it is stopped. Zones
    // without a template, in reproduction mode or without a reference map are not measured.
    if (!HasTemplate() || ReproductionMode() || processingState) return;
    const auto metadata = deriv_info.Metadata();
    if (!metadata || !metadata->RefMap) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    processingState = CompletenessJob::From(painter(), *PaintingPixmap(), PaintableArea(), metadata->RefMap,
                                            settings ? settings->CompletenessAlphaThreshold : 0.5f);
    // Remembers which state of the canvas the job reads. When the job is laid into the painting,
    // this number says how far the painting has caught up.
    _MeasuredChanges = _painter->Changes();
    CompletenessJob::Queue(processingState);
}

void ContourDrawable::StopProcessingThread() {
    if (!processingState) return;
    // Once this returns, no worker reads the grids, and the job can be dropped.
    processingState->Cancel();
    processingState.reset();
}

void ContourDrawable::JoinProcessingThread() {
    if (processingState) processingState->Join();
}

void ContourDrawable::MySave() {
    StopProcessingThread();
    CompletenessIsCalculated = false;
    StartProcessingThread();
}

// Brings a finished measurement into the zone: the average colour, the counts, the paint itself
// and the set of tiles that still hold paint. `CompletenessIsCalculated` makes sure that this
// happens once for each job.
void ContourDrawable::TakeOverMeasurement(bool nonstop) {
    // The painting is written below, and a save still being made may share its pixels, so the
    // bytes are taken first.
    HandSave();
    // A measurement is taken over in the frame in which it was queued, waiting for it if need be, so that a run
    // replays alike on any machine. Only this job is waited for, not the other work of the thread pool, such as a
    // bundle being unpacked: one that no worker has begun is made here.
    if (processingState && !CompletenessIsCalculated && processingState->enabled.load()) {
        processingState->Await();
    }
    if (!processingState || !processingState->done.load(std::memory_order_acquire) || CompletenessIsCalculated) return;
    CompletenessJob& job = *processingState;
    // The sums hold byte colours times byte alphas. Dividing all four by 255 keeps their ratios,
    // from which the average colour is made.
    AssignAverageColor(static_cast<float>(job.sumRA) / 255, static_cast<float>(job.sumGA) / 255,
                       static_cast<float>(job.sumBA) / 255, static_cast<float>(job.sumA) / 255);
    ContourWeight = ContourCount = job.ref_count;
    if ((_PaintingPixmap || _PackedPainting) && _painter) {
        job.LayInto(*PaintingPixmap(), _painter.get());
        _PaintedChanges = _MeasuredChanges;
    }
    // The job's hold on the tiles' grids is not needed again; it would keep them from the pool until the next stroke.
    job.tiles = {};
    // Comes after the tiles were laid into the painting. A tile that was erased completely is
    // dropped here, and dropping it sooner would leave its old paint in the painting. Nonstop
    // measuring keeps the tiles.
    if (!nonstop) {
        NonemptyTiles = std::make_shared<TileSet>(job.NonemptyTiles);
        if (_painter) _painter->IntersectTileSet(*NonemptyTiles);
    }
    CompletenessIsCalculated = true;
}

void ContourDrawable::CompletenessStep() {
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings) return;
    const bool nonstop = settings->NonstopCompletenessCalculations;
    // Nonstop measuring starts the next job as soon as the last one has been taken over.
    if (nonstop && (CompletenessIsCalculated || !processingState)) {
        StopProcessingThread();
        CompletenessIsCalculated = false;
        StartProcessingThread();
    }
    TakeOverMeasurement(nonstop);
    const auto metadata = deriv_info.Metadata();
    if (metadata) {
        // The better of two shares counts: 90 cells of a total count of 100 and a total weight of
        // 120 give 0.9 rather than 0.75.
        Completeness = std::max(static_cast<float>(ContourCount) / static_cast<float>(metadata->TotalCount),
                                static_cast<float>(ContourWeight) / static_cast<float>(metadata->TotalWeight));
    }
    if (Completeness > settings->SufficientCompleteness) {
        // A zone is accepted only after the pointer has rested for the delay, so it does not
        // complete in the middle of a stroke. Between the two limits the state stays as it is,
        // which keeps it from flickering.
        if (Time::Now() > TimeSinceMousePress + settings->DelayBeforeAccept) IsComplete = true;
    } else if (Completeness < settings->ResetCompletenessAt) {
        IsComplete = false;
        NextOnComplete = true;
    }
}

// --- User painting files -------------------------------------------------------------------------------------------

std::filesystem::path ContourDrawable::UserPaintingSavePath(std::string_view folder) const {
    std::filesystem::path relative;
    if (HasTemplate()) {
        relative = Contained(deriv_info.SrcPath);
    } else {
        const std::string name = sceneObject ? sceneObject->name : "zone";
        relative = Contained(SaveTilesGlobal ? "GlobalTiles/" + name : deriv_info.SrcPath + "_" + name);
    }
    // A source path without a usable part would leave no file name, so the object's name stands
    // in.
    if (relative.empty()) relative = sceneObject ? sceneObject->name : "zone";
    // Appended, not replaced, so a dot in the name survives: "leaf.v2" becomes "leaf.v2.painting".
    relative += kExtension;
    return Folder(folder) / relative;
}

// Writes into the temporary folder; `TemporarySaves_MakeFinal` moves the files to the folder that
// loading reads. A template zone gathers its inputs here and leaves the work to the pool, while a
// zone without one writes its tiles to text at once.
void ContourDrawable::SaveUserPainting() {
    if (ReproductionMode() || !UserPaintingExists()) return;
    HandSave();
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    const std::filesystem::path path = UserPaintingSavePath(SavePath_Temporary);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::string bytes;
    if (HasTemplate()) {
        PaintingFile file;
        file.tileSize = TileSize();
        if (NonemptyTiles) {
            for (const auto& [key, value] : *NonemptyTiles) {
                file.nonemptyTiles.emplace_back(static_cast<std::int16_t>(key.X), static_cast<std::int16_t>(key.Y));
            }
        }
        file.contourCount = ContourCount;
        file.averageColor = AverageColor();
        const float scale = std::min(SaveScale * (settings ? settings->SaveScale : 1) * FinalSpatialResolution(), 1.f);
        const bool halfDepth = settings && settings->SaveHalfDepth;
        const bool dither = settings && settings->SaveDither;
        // A painting kept packed since its fade-out began is laid into the file's bytes from its runs, where the file
        // keeps the picture as it is, over the mask.
        std::shared_ptr<const PackedPainting> runs =
            _PackedPainting && !halfDepth && !(scale > 0 && scale < 1) ? _PackedPainting : nullptr;
        // Laying out the runs directly needs a mask of the same size, whole or packed. Without one
        // the painting is unpacked and goes the ordinary way.
        if (runs && !((BakedMaskPixmap && BakedMaskPixmap->Size() == runs->size) ||
                      (_PackedMask && _PackedMask->size == runs->size))) {
            runs = nullptr;
        }
        const std::shared_ptr<Pixmap<Color32>> pixmap = runs ? nullptr : PaintingPixmap();
        const Int2D size = runs ? runs->size : pixmap->Size();
        if (pixmap) file.picture = *pixmap;
        // The picture is kept as the child saw it: the painting over the filling colour, and the contour over both,
        // since a kept painting is shown on its own.
        const auto zone = ZoneMaterial();
        const Color32 z = zone ? Bytes(zone->GetColor(kColorR)) : Color32(255, 255, 255, 255);
        const Color32 contour = zone ? Bytes(zone->GetColor(kColorB)) : Color32(0, 0, 0, 0);
        const float fillingMax = FillingAlphaMax;
        // The workers make the bytes: the painting is written into again only after they are handed over, and the
        // mask is only read.
        std::shared_ptr<const Pixmap<Color32>> whole =
            BakedMaskPixmap && BakedMaskPixmap->Size() == size ? BakedMaskPixmap : nullptr;
        std::shared_ptr<const PackedPainting> packed =
            !whole && _PackedMask && _PackedMask->size == size ? _PackedMask : nullptr;
        const bool mask = whole || packed;
        auto save = std::make_shared<PendingSave>();
        save->path = path;
        save->frame = Time::FrameCount();
        // Where the file keeps the picture as it is, the workers lay the picture seen straight into its bytes, which
        // the zone then shows: one picture for both. Otherwise it is taken from this thread's heap, as the zone may
        // keep it, and written on the workers.
        if (mask) save->seenAt = PicturePixelsAt(file, scale, halfDepth);
        save->seenSize = size;
        if (mask && !save->seenAt) {
            save->seen = std::make_shared<Pixmap<Color32>>(
                ImageProcessing::PixelArray<Color32>::Unwritten(size.X * size.Y), size);
        }
        if (mask) {
            save->indexed = std::make_shared<IndexedPicture>();
            save->indexed->size = size;
            save->indexed->indices = ImageProcessing::PixelArray<std::uint8_t>::Unwritten(size.X * size.Y);
        }
        save->bytes = Engine::ThreadPool::Elsewhere<std::shared_ptr<std::string>>(
            [file = std::move(file), runs = std::move(runs), size, whole = std::move(whole), packed = std::move(packed),
             mask, seen = save->seen, seenAt = save->seenAt, indexed = save->indexed, scale, halfDepth, dither, z,
             contour, fillingMax]() mutable {
                const auto text = [&] {
                    return std::make_shared<std::string>(WritePaintingText(file, scale, halfDepth, dither));
                };
                if (!mask) return text();
                // Puts three layers together for one pixel: the filling under the paint by the
                // mask's red, then the contour over both by its blue. A pixel without paint, a red
                // of 255 and a filling maximum of 0.5 gives the filling colour with alpha 127.
                const auto look = [z, contour, fillingMax](Color32 c, Color32 mask) {
                    const int m = mask.r;
                    if (m != 0 && fillingMax > 0) {
                        const int f = static_cast<int>(fillingMax * static_cast<float>(m));
                        const int o = (255 - c.a) * f;
                        const int t = 255 * c.a + o;
                        c = t == 0 ? Color32(0, 0, 0, 0)
                                   : Color32(static_cast<std::uint8_t>((255 * c.a * c.r + o * z.r) / t),
                                             static_cast<std::uint8_t>((255 * c.a * c.g + o * z.g) / t),
                                             static_cast<std::uint8_t>((255 * c.a * c.b + o * z.b) / t),
                                             static_cast<std::uint8_t>(t / 255));
                    }
                    const int b = contour.a * mask.b / 255;
                    // Without contour the colour is final. Past this point `t` is at least 255, so
                    // the divisions below cannot meet a zero.
                    if (b == 0) return c;
                    const int under = c.a * (255 - b);
                    const int t = 255 * b + under;
                    return Color32(static_cast<std::uint8_t>((255 * b * contour.r + under * c.r) / t),
                                   static_cast<std::uint8_t>((255 * b * contour.g + under * c.g) / t),
                                   static_cast<std::uint8_t>((255 * b * contour.b + under * c.b) / t),
                                   static_cast<std::uint8_t>(t / 255));
                };
                // Each pixel seen from the painting's and the mask's, the mask whole or in its runs.
                const auto lay = [&](const Color32* painted, Color32* out) {
                    if (whole) {
                        const Color32* under = whole->Pixels().data();
                        for (int i = 0, count = size.X * size.Y; i < count; ++i) out[i] = look(painted[i], under[i]);
                        return;
                    }
                    // The runs cover the mask's pixels in order, so the painting is walked along
                    // with them and the mask is never unpacked.
                    for (const PackedPainting::Run& run : packed->runs) {
                        for (std::uint32_t i = 0; i < run.length; ++i, ++painted, ++out)
                            *out = look(*painted, run.colour);
                    }
                };
                // The picture seen, once laid, is named a byte a pixel, if it has few enough colours.
                const auto name = [&](const Color32* laid) {
                    // Emptied indices are the sign to `HandSave` that the picture cannot be shown
                    // a byte a pixel.
                    if (!indexed->Index({laid, static_cast<std::size_t>(size.X) * size.Y})) indexed->indices = {};
                };
                if (runs) {
                    // The painting's runs are laid into the bytes, and each pixel becomes the one seen there.
                    auto bytes =
                        std::make_shared<std::string>(WritePaintingText(file, size, [&](std::span<Color32> out) {
                            Color32* at = out.data();
                            for (const PackedPainting::Run& run : runs->runs)
                                at = std::fill_n(at, run.length, run.colour);
                            // Source and target are the same pixels. That works because each pixel
                            // is read before it is overwritten and depends on no other pixel of
                            // the painting.
                            lay(out.data(), out.data());
                            name(out.data());
                        }));
                    whole.reset();
                    packed.reset();
                    runs.reset();
                    return bytes;
                }
                if (seenAt) {
                    // The bytes hold the painting's pixels as they are, each of which becomes the one seen there.
                    const std::shared_ptr<std::string> bytes = text();
                    Color32* out = reinterpret_cast<Color32*>(bytes->data() + *seenAt);
                    lay(out, out);
                    name(out);
                    whole.reset();
                    packed.reset();
                    file.picture = {};
                    return bytes;
                }
                lay(file.picture.Pixels().data(), seen->Pixels().data());
                name(seen->Pixels().data());
                // The zone has let go of its mask, so it goes before the bytes are made, and the painting with it.
                whole.reset();
                packed.reset();
                // The finished picture replaces the plain painting in the file before the text is
                // made, so the file holds what the zone showed.
                file.picture = *seen;
                return text();
            });
        PendingSaves().push_back(save);
        _Saving = std::move(save);
        if (auto& handler = ContourAnalyzisSettings::DrawingSaveHandler()) handler(*this);
        return;
    } else {
        TilesFile file;
        const Ref<Transform> system = canvas_coodrsys()->transform;
        // The coordinate system is stored with the tiles, because without a template its scale
        // depends on the screen at the time of painting, and the tiles fit only the scale they
        // were painted at.
        file.position = system->LocalPosition();
        file.scale = system->LocalScale();
        file.tileSize = TileSize();
        if (_painter && _painter->Tiles) {
            for (const auto& [key, tile] : *_painter->Tiles) {
                if (tile->pixmap)
                    file.tiles.push_back(
                        {static_cast<std::int16_t>(key.X), static_cast<std::int16_t>(key.Y), *tile->pixmap});
            }
        }
        bytes = WriteTilesText(file);
    }
    // The drawing ends in a frame, which must not wait for the disk; a failure is logged by the writer.
    Files::SaveInBackground(path, std::move(bytes));
    if (auto& handler = ContourAnalyzisSettings::DrawingSaveHandler()) handler(*this);
}

// Reads the zone's kept painting, unless it already has one. With `makeNoLongerReadable` the
// picture exists only as a texture for display; otherwise its pixels are kept so that it can be
// painted on.
void ContourDrawable::LoadUserPainting(bool makeNoLongerReadable) {
    if (ReproductionMode() || UserPaintingExists()) return;
    HandPendingSaves();
    if (!NonemptyTiles) NonemptyTiles = std::make_shared<TileSet>();
    const std::filesystem::path path = UserPaintingSavePath(SavePath_Final);
    if (!Files::Exists(path)) return;
    const auto bytes = Files::ReadBytes(path);
    if (HasTemplate()) {
        const auto file = bytes ? ReadPainting(*bytes) : std::nullopt;
        if (!file) {
            // A damaged painting is set aside and the zone starts empty, as if none had been kept.
            Files::SetAside(path, "the painting is damaged");
            return;
        }
        // The file's nonempty tiles are counted in its own tile size, so the two are taken over
        // together.
        _TileSize = file->tileSize;
        for (const auto& [x, y] : file->nonemptyTiles) (*NonemptyTiles)[Int2D(x, y)] = true;
        if (makeNoLongerReadable) {
            PaintingTexture = Marked(PixmapTexture::ToTexture(file->picture, false));
            PaintingTexture->wrapMode = TextureWrapMode::Clamp;
            PaintingTexture->Apply(true);
        } else {
            _PaintingPixmap = std::make_shared<Pixmap<Color32>>(file->picture);
            UpdatePaintingTexture();
        }
        ContourCount = file->contourCount;
        // The stored average is a plain colour, not a weighted sum, so it comes with an alpha sum
        // of 1 and `AverageColor` gives it back unchanged.
        AssignAverageColor(file->averageColor.r, file->averageColor.g, file->averageColor.b, 1);
    } else {
        const auto file = bytes ? ReadTiles(*bytes) : std::nullopt;
        if (!file) {
            Files::SetAside(path, "the painting is damaged");
            return;
        }
        // The saved coordinate system has to stand before `painter` is called, which would
        // otherwise make one for the present screen and hang the tiles from it.
        SetCanvasCoordSysNull();
        _canvas_coodrsys = SceneObject::Create("CanvasCoordSystem", sceneObject->transform);
        _canvas_coodrsys->transform->SetLocalRotation(Quaternion());
        _canvas_coodrsys->transform->SetLocalPosition(file->position);
        _canvas_coodrsys->transform->SetLocalScale(file->scale);
        _TileSize = file->tileSize;
        CanvasPainter_CPU& canvas = painter();
        canvas.Begin();
        for (const auto& tile : file->tiles) {
            canvas.TileAction(
                tile.x, tile.y,
                [&](LegacyDrawing::CanvasPainter::TextureTile& t) {
                    if (t.pixmap) t.pixmap->Blit(tile.pixels, 0, 0);
                },
                nullptr);
        }
        canvas.End();
    }
    WasLoadedFromSave = true;
}

// Shows the kept painting in place of the drawable zone, or a special shader when there is none,
// and then switches the component off, as there is nothing to update. Zones without a template or
// still being painted stay enabled.
void ContourDrawable::ForceLoadUserPainting() {
    TemplateAuthoring::EnsureTemplate(*this);
    if (ReproductionMode() || deriv_info.UseSource || LoadedUserTextureMaterial) return;
    LoadUserPainting(true);
    if (!HasTemplate() || IsLiving()) return;
    const Ref<Renderer> renderer = ZoneRenderer();
    if (UserPaintingExists()) {
        LoadedUserTextureMaterial = NewMaterial("Unlit/TintedTextureShader");
        LoadedUserTextureMaterial->SetMainTexture(PaintingTexture);
        if (renderer) renderer->SetMaterial(LoadedUserTextureMaterial);
        LoadUserDataAtStart = true;
    } else if (const Shader* notFound = FindShader("Custom/UserTexturesNotFound"); notFound && renderer) {
        const auto current = renderer->SharedMaterial();
        LoadedUserTextureMaterial = current ? CopyOf(*current) : NewMaterial("Custom/UserTexturesNotFound");
        SetShaderKeepQueue(*LoadedUserTextureMaterial, notFound);
        LoadedUserTextureMaterial->EnableKeyword("VECTOR_AA");
        LoadedUserTextureMaterial->DisableKeyword("VECTOR_ON");
        UpdateAA(*LoadedUserTextureMaterial);
        renderer->SetMaterial(LoadedUserTextureMaterial);
        if (UpdateAntialiasing) {
            SceneObjectExtensions::EnsureComponent<AntialiasUpdater>(sceneObject)->drawable = this;
        }
    }
    SetEnabled(false);
}

void ContourDrawable::TemporarySaves_Clear() {
    // The paintings still on their way to the disk are written first, so that none comes back afterwards.
    HandPendingSaves();
    // Writes run in the background; a file still on its way would otherwise appear after the
    // folder has been emptied.
    Files::Flush();
    const std::filesystem::path root = Folder(SavePath_Temporary);
    for (const auto& file : FilesBelow(root)) Files::Delete(root / file);
}

void ContourDrawable::TemporarySaves_MakeFinal() {
    HandPendingSaves();
    Files::Flush();
    const std::filesystem::path from = Folder(SavePath_Temporary);
    const std::filesystem::path to = Folder(SavePath_Final);
    for (const auto& file : FilesBelow(from)) {
        std::error_code error;
        std::filesystem::create_directories((to / file).parent_path(), error);
        // The older final file is removed so that the move finds its place free. Each file is
        // moved on its own, and a failed move is logged without stopping the others.
        std::filesystem::remove(to / file, error);
        std::filesystem::rename(from / file, to / file, error);
        if (error) Log::Error(fmt::format("Could not keep the painting {}: {}", file.string(), error.message()));
    }
}

// --- Debug views ---------------------------------------------------------------------------------------------------

void ContourDrawable::DisplayDebugTiles() {
    if (!_painter || !_painter->Tiles) return;
    for (const auto& [key, tile] : *_painter->Tiles) {
        if (!tile->tfm || !tile->tfm->object) continue;
        const Ref<SceneObject> object = tile->tfm->object;
        // A tile that already has its outline only has it switched along with the tile's renderer,
        // so calling this every frame adds nothing twice.
        if (const Ref<LineRenderer> outline = object->GetComponent<LineRenderer>()) {
            outline->SetEnabled(tile->tfm->renderer && tile->tfm->renderer->Enabled());
            continue;
        }
        if (!DebugTilesMaterial) {
            DebugTilesMaterial = NewMaterial("Unlit/TintedTextureShader");
            DebugTilesMaterial->SetColor(kColor, Color::Black());
        }
        const Ref<LineRenderer> outline = object->AddComponent<LineRenderer>();
        outline->SetMaterial(DebugTilesMaterial);
        outline->useWorldSpace = false;
        outline->SetWidths(2, 2);
        outline->startColor = outline->endColor = Color::Black();
        std::vector<Vector3> points = tile->mesh ? tile->mesh->Vertices() : std::vector<Vector3>();
        // The first corner is repeated at the end to close the outline.
        if (!points.empty()) points.push_back(points.front());
        outline->points = std::move(points);
    }
}

void ContourDrawable::DrawPaintPathGizmo(PaintPathGizmo& gizmo) {
    const auto metadata = deriv_info.Metadata();
    if (!metadata || !metadata->PaintPaths || metadata->PaintPaths->empty() || !sceneObject) return;
    const Rect rect = DrawingZoneFullRect();
    const Matrix4x4 matrix = sceneObject->transform->LocalToWorld();
    const auto& paths = *metadata->PaintPaths;
    const Color faintRed(1, 0, 0, 0.35f);
    const Color faintGreen(0, 1, 0, 0.35f);
    // First every path is drawn faintly in its own direction, then the chosen ones again in full
    // colour and in the order's direction, so the chosen ones stand out.
    for (const auto& path : paths) DrawPaintPathGizmo(gizmo, rect, matrix, faintRed, faintGreen, path, 1, 0);
    for (const int h : PaintPath_Indices()) {
        DrawPaintPathGizmo(gizmo, rect, matrix, Color::Red(), Color::Green(),
                           paths[static_cast<std::size_t>(std::abs(h) - 1)], h, 0);
    }
}

void ContourDrawable::DrawPaintPathGizmo(PaintPathGizmo& gizmo, Rect rect, const Matrix4x4& matrix, Color c0, Color c1,
                                         const LegacyDrawing::PaintPath& path, int point_direction,
                                         int point_id_offset) {
    const int n = static_cast<int>(path.Points.size());
    if (n == 0) return;
    const Matrix4x4 before = gizmo.matrix;
    gizmo.matrix = matrix;
    Vector3 previous;
    for (int i = 0; i < n; ++i) {
        const int step = point_direction < 0 ? n - 1 - i : i;
        // The double remainder keeps the index inside the path for negative offsets too: with 5
        // points, an offset of -2 and step 0 it gives 3.
        const int id = ((point_id_offset + step) % n + n) % n;
        const Vector2 p = path.Points[static_cast<std::size_t>(id)];
        const Vector3 at =
            gizmo.matrix.MultiplyPoint(Vector3(rect.x + rect.width * p.x, rect.y + rect.height * p.y, 0));
        const Color mixed = Color::Lerp(c0, c1, static_cast<float>(i + 1) / static_cast<float>(n));
        // Only the hue of the mixture is used, at full saturation and brightness, so the middle
        // between red and green is a clear yellow and not a dark olive.
        const Color color = Color::FromHsv(mixed.ToHsv().x, 1, 1, mixed.a);
        if (n == 1) {
            // A path of one point has no line to draw, so it is marked with cubes.
            gizmo.cubes.push_back({at, color, true});
            gizmo.cubes.push_back({at, color, false});
        } else if (i > 0) {
            gizmo.lines.push_back({previous, at, color});
        }
        previous = at;
    }
    // The caller's matrix is put back, since the gizmo is shared by the calls that follow.
    gizmo.matrix = before;
}

}  // namespace Zelk::ToolKit::Coloring
