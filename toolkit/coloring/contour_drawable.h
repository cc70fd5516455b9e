#pragma once

// One colourable zone of a contour drawing: a letter, or one body part of a character. It shows its template, lets
// the finger paint into a tiled canvas clipped to the template's mask, fades between the picture and the painting,
// measures on the thread pool how completely it is coloured, and keeps the child's painting in ".painting" files.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/event.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/base/thread_pool.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/coloring/completeness.h"
#include "toolkit/coloring/contour_metadata.h"
#include "toolkit/coloring/texture_painter.h"
#include "toolkit/core/zelk.h"
#include "toolkit/engine/math/splines.h"
#include "toolkit/imaging/pixmap.h"

namespace Engine {
class Material;
class Mesh;
class Renderer;
class Shader;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;
class ContourAnalyzisSettings;
struct BakedPixels;
struct IndexedPicture;
struct PackedPainting;
struct PendingSave;
namespace TemplateAuthoring {
struct PackedFields;
}
using ImageProcessing::Pixmap;
using LegacyDrawing::AssetWeakref;
using LegacyDrawing::ContourMetadata;
using LegacyDrawing::TextureAssetInfo;
using LegacyDrawing::TileSet;

/// A zone's template record: the template material and texture, the contour metadata stream, where the zone's
/// painting files live and the flags that choose its mode. Most authoring values are carried and not read.
struct ContourDerivativeInfo {
    static constexpr const char* CURRENT_VERSION = "2014-02-28";
    static void Describe(Type<ContourDerivativeInfo>& type);

    std::string Version;
    std::shared_ptr<Mesh> DstMesh;
    Bounds DstBounds;
    Vector2 DstPivot;
    std::shared_ptr<Material> DstMat;
    std::vector<std::shared_ptr<Material>> DstFrames;
    Vector2 DstPivotOffset;
    Rect DstRect;
    Vector2 MaskDFSize;
    Color32 MostCommonColor;
    std::shared_ptr<ContourMetadata> metadata;
    std::shared_ptr<TextAsset> MetadataFile;
    std::string SrcPath;
    ContourDrawable* drawable = nullptr;
    float DilationRadius = 0, DashMinSize = 0, DashScale = 0, DashFactor = 0;
    int SkeletonMaxResolution = 0;
    float SkeletonCapResolutionFactor = 0;
    bool GenerateDistanceFields = false;
    float DistanceFieldDownsample = 0;
    Bounds SrcBounds;
    Vector2 SrcPivot;
    std::optional<AssetWeakref> _SrcMesh, _SrcMat;
    TextureAssetInfo SrcTexInfo;
    std::vector<TextureAssetInfo> SrcFrameInfos;
    std::optional<AssetWeakref> _SrcSpriteMesh;
    float DilationRadiusTweak = 1, DashMinSizeTweak = 1, DashScaleTweak = 1, DashFactorTweak = 1;
    int SkeletonMaxResolutionOverride = -1;
    float DistanceFieldDownsampleTweak = 1;
    float PixelsPerCmOverride = -1;
    bool GeneratePoints = false, ForceRebuild = false;
    bool UseSource = false;
    bool UsedSource = true;
    bool ReproductionMode = false;

    /// Parsed from `MetadataFile` on first use.
    std::shared_ptr<ContourMetadata> Metadata();
    /// Drops the cache and the stream.
    void ClearMetadata();
    /// The ratio as the float division gives it: a tweak of 0 makes any positive scale infinite.
    bool DashDependsOnRadius() const { return DashScaleTweak != 0 ? DashScale / DashScaleTweak >= 1 : DashScale > 0; }
    int SkeletonMaxResolution_New(const ContourAnalyzisSettings& settings) const;
    bool IsInitialized() const { return initialized; }
    /// "VECTOR_ON" and not "VECTOR_OFF" when enabled, the reverse otherwise.
    static void SetVectorKeyword(Material& material, bool enable);
    void SetVectorKeyword(Material& material) const { SetVectorKeyword(material, GenerateDistanceFields); }
    /// The source assets are not resolved at run time.
    std::optional<AssetWeakref>& SrcMesh();
    std::optional<AssetWeakref>& SrcMat();
    std::optional<AssetWeakref>& SrcSpriteMesh();

private:
    bool PrevReproductionMode = false;
    bool initialized = false;
};

class ContourDrawable final : public Behaviour {
public:
    static constexpr int RenderQueue_DrawingZone = 5000;
    static constexpr int RenderQueue_Painter = 5001;
    static constexpr const char* SavePath_Temporary = "TemporaryTextures";
    static constexpr const char* SavePath_Final = "SavedTextures";
    static constexpr bool use_high_compression = false;
    static inline bool BakeDottedLine = true;

    struct PainterDrawEventArgs {
        float x = 0, y = 0;
        int brushId = 0;
        Color32 brushColor;
    };

    /// Smooths the pointer track with a four-point spline and hands out the integer canvas points along it.
    struct TrajectorySmoother {
        explicit TrajectorySmoother(float markerTau);
        float tau = 0;
        Vector3 p0, p1, p2, p3;
        bool previous_data = false;
        Int2D last;
        SplineInterpolator splin;
        void NewPoint(Vector3 p, float accuracy, const std::function<void(Int2D, bool)>& callback, bool ignore_tau);
    };

    using ProcessingState = CompletenessJob;

    static void Describe(Type<ContourDrawable>& type);

    ContourDrawable();
    ~ContourDrawable() override;

    ContourDerivativeInfo deriv_info;
    std::shared_ptr<Material> ZoneMaterialOverride;
    float SpatialResolution = 1;
    float _FinalSpatialResolution = -1;
    float Completeness = 0;
    bool IsComplete = false;
    bool CompletenessIsCalculated = false;
    bool NextOnComplete = false;
    float FadeAlpha = 0;
    int FadeDirection = 0;
    bool IgnoreContourRadius = false;
    bool startedOnWidget = false;
    /// The time of the last frame with a press; the hint hand sets -1 while it shows itself.
    float TimeSinceMousePress = 0;
    bool AutoDraw = false;
    int ContourWeight = 0;
    int ContourCount = 0;
    bool RecolorSubstituteFrames = true;
    float sumRA = 0, sumGA = 0, sumBA = 0, sumA = 0;
    bool LookerStateSave = false;
    std::shared_ptr<TileSet> AllowedTiles;
    std::shared_ptr<TileSet> NonemptyTiles;
    float CameraSize = 0;
    Vector3 CameraDiff;
    bool CameraSizeInitialized = false;
    bool WasLoadedFromSave = false;
    bool LoadUserDataAtStart = false;
    bool SaveTilesGlobal = false;
    float SaveScale = 1;
    float FillingAlphaMax = 1;
    std::shared_ptr<Material> LoadedUserTextureMaterial;
    bool ShowHintAnimation = true;
    float alpha_before_hide = 1;
    Vector2 last_paint_pos;
    float paint_length = 0;
    std::shared_ptr<Material> DebugTilesMaterial;
    bool UpdatePaintingTexture_RecursionLock = false;
    bool UpdateAntialiasing = false;
    bool started = false;
    float stroke_length = 0;
    float interval_scale = 1;
    std::shared_ptr<Texture> PaintingTexture;
    const Shader* PaintingShader = nullptr;
    const Shader* PaintingShader1 = nullptr;
    Vector2 canvas_offset{1, 1};
    int _TileSize = 0;
    std::shared_ptr<Pixmap<Color32>> BakedMaskPixmap;
    std::string PaintPath_Order;
    std::shared_ptr<ProcessingState> processingState;

    static Event<ContourDrawable&, const PainterDrawEventArgs&>& OnPainterDraw();
    static Event<ContourDrawable&, const PainterDrawEventArgs&>& OnPainterErase();
    static Event<>& OnPencilDrew();
    static Event<ContourDrawable&>& OnStartDrawDetail();
    static Event<ContourDrawable&>& OnEndDrawDetail();
    /// The user interface's raycast at a screen point: whether a press there began over the interface.
    static std::function<bool(Vector2)>& PressBlocker();

    // Queries.
    bool HasTemplate() const { return deriv_info.DstMat != nullptr; }
    bool IsLiving() const { return static_cast<bool>(_DrawingZone); }
    bool HasMesh() const;
    std::shared_ptr<Mesh> DrawingZoneMesh() const;
    bool IsDrawingInitialized() const {
        return _PaintingPixmap != nullptr || _PackedPainting != nullptr || static_cast<bool>(_canvas_coodrsys);
    }
    Bounds DrawingZoneBounds() const;
    Rect DrawingZoneFullRect() const;
    float PixelSize();
    bool LoadedUserData() const { return LoadUserDataAtStart && LoadedUserTextureMaterial != nullptr; }
    bool UserPaintingExists() const;
    Color32 AverageColor() const;
    void SetAverageColor(Color32 color) { AssignAverageColor(color.r, color.g, color.b, 1); }
    bool ReproductionMode() const { return AutoDraw || deriv_info.ReproductionMode; }
    std::shared_ptr<Material> ZoneMaterial() const;
    int TileSize();
    bool DrawingEnabled() const { return _DrawingEnabled; }
    void SetDrawingEnabled(bool value);
    /// Whether the zone is opening: enabled for drawing, its bake is made on the workers, and it shows its template
    /// until it takes the bake over, `OpeningFrames` frames later (waiting for it if need be, so that a run replays
    /// alike on any machine), and fades in.
    bool Opening() const { return static_cast<bool>(_Opening); }
    static constexpr int OpeningFrames = 3;
    /// The template's texture, its pixels given back first where the zone had them packed (none without a template).
    std::shared_ptr<Texture> TemplateTexture();

    // Painting resolution and baking.
    float FinalSpatialResolution();
    float CalcSpatialResolution_Auto(const ContourAnalyzisSettings& settings);
    float CalcSpatialResolution_Old(const ContourAnalyzisSettings& settings);
    void CalcRequiredTextureSize(int& w, int& h, float& scaledW, float& scaledH, float spatial_resolution) const;
    Int2D PaintingTextureSize();
    void RecalculatePaintingTextureSize();
    bool BakeIsPossible() const;
    std::shared_ptr<Texture> BakedMaskTexture();
    std::shared_ptr<Texture> BakedZoneTexture();
    /// What the canvas is clipped by: the baked mask's green, the area to paint, as a texture of alpha alone, a byte a
    /// pixel, made with the bake (baking on first use) and let go of with the mask's pixels.
    std::shared_ptr<Texture> CanvasMaskTexture();
    void BakeTextures();
    static void BakeTextures(std::string_view name, Int2D tex_size, const Texture* deriv_tex, Vector2 MaskDFSize,
                             const Material* ZoneMaterial, std::shared_ptr<Pixmap<Color32>>& BakedMaskPixmap,
                             std::shared_ptr<TileSet>& AllowedTiles, std::shared_ptr<Texture>& BakedMaskTexture,
                             std::shared_ptr<Texture>& BakedZoneTexture);
    int BakingPerformanceTest();

    // Objects made on first use.
    std::shared_ptr<Material> PaintingMaterial();
    std::shared_ptr<Material> DrawingZoneMaterial();
    Ref<SceneObject> DrawingZone();
    /// The canvas, made on first use with the painting's paint, and made so anew once it let its grids go.
    LegacyDrawing::CanvasPainter_CPU& painter();
    /// The canvas, or none while drawing is not set up; nothing is made.
    LegacyDrawing::CanvasPainter_CPU* Canvas() const { return _painter.get(); }
    std::shared_ptr<Pixmap<Color32>> PaintingPixmap();
    /// The baked mask made whole, from its runs if the zone keeps it packed; none without a bake.
    std::shared_ptr<Pixmap<Color32>> MaskPixmap();
    /// The mask's green, the area to paint, a byte a pixel; none without a bake.
    std::shared_ptr<const Pixmap<std::uint8_t>> PaintableArea();
    /// Whether the zone holds its baked mask, whole or packed.
    bool HoldsMask() const { return BakedMaskPixmap != nullptr || _PackedMask != nullptr; }
    Ref<SceneObject> canvas_coodrsys();
    TrajectorySmoother& trajectory_smoother();
    /// Assigning none destroys the object; any other value is ignored.
    void SetPainterNull();
    void SetCanvasCoordSysNull();
    void SetDrawingZoneNull();
    void SetDrawingZoneMaterialNull();

    // Commands.
    void ResetDrawable();
    void MakeUndrawable();
    void Dispose(bool clear_deriv_info);
    void AssignAverageColor(float r, float g, float b, float a);
    void AutoWin();
    void MyDraw(float x, float y, Color32 color, int brushId);
    void MyDrawEraser(float x, float y, int brushId);
    void MySave();

    // Painting input.
    void CalculateMouse(Vector3& mpos, int& paint_mode);
    bool IsPointerOverUIObject() const;
    void PaintNow();
    void Paint(Int2D p, bool first_point);
    void UpdateBrush();
    void UpdatePaintSound();
    bool PaintPath_HasOrder() const { return !PaintPath_Order.empty(); }
    std::vector<int> PaintPath_Indices();
    /// The hint hand's track in local units: the metadata's paths in the order given.
    std::vector<Vector2> PaintPath();

    // Looks and fading.
    void ApplyFadeAlpha(float new_alpha, float alpha_step);
    void EnableRendererOnAlpha(Renderer& renderer, float new_alpha, bool apply_alpha);
    void UpdatePaintingTexture();
    static void SetShaderKeepQueue(Material& material, const Shader* shader);
    void UpdateAA(Material& material);

    // Completeness.
    void StartProcessingThread();
    /// Cancels the measurement under way and forgets it, once it no longer reads the canvas.
    void StopProcessingThread();
    /// Waits until the measurement under way, if any, no longer reads the canvas; its results are kept.
    void JoinProcessingThread();
    bool ProcessingFinished() const { return processingState && processingState->done.load(); }
    /// The per-frame take-over of a finished measurement and the acceptance.
    void CompletenessStep();
    /// Waits for the measurement under way, if any, and takes its results over: the colour sums, the count of
    /// reference cells, the painting and, unless measurements go on non-stop, the tiles that hold paint.
    void TakeOverMeasurement(bool nonstop);

    // User painting files.
    std::filesystem::path UserPaintingSavePath(std::string_view folder) const;
    void SaveUserPainting();
    void LoadUserPainting(bool makeNoLongerReadable);
    void ForceLoadUserPainting();
    static void TemporarySaves_Clear();
    static void TemporarySaves_MakeFinal();
    /// A zone with a template makes its file's bytes on the workers and hands them to the writer a few frames after it
    /// saves; this hands every save still made now, waiting for them or making them here.
    static void HandPendingSaves();

    // Debug views.
    void DisplayDebugTiles();

    /// What the authoring tools draw of a selected zone's hint paths: lines and, for a path of a single point, a
    /// unit cube drawn solid and as a wire frame, in world space.
    struct PaintPathGizmo {
        struct Line {
            Vector3 from, to;
            Color color;
        };
        struct Cube {
            Vector3 centre;
            Color color;
            bool solid = false;
        };
        /// The drawing matrix; a path is drawn under its own and this one is put back after it.
        Matrix4x4 matrix;
        std::vector<Line> lines;
        std::vector<Cube> cubes;
    };
    /// Every hint path faintly in its stored direction, then the paths of `PaintPath_Order` in full colour and in
    /// the direction the order gives. Nothing without metadata or paths.
    void DrawPaintPathGizmo(PaintPathGizmo& gizmo);
    /// One path with its points in `rect`, coloured from `c0` to `c1` along it; `point_direction` below 0 runs it
    /// backwards, and `point_id_offset` is the point it starts from.
    static void DrawPaintPathGizmo(PaintPathGizmo& gizmo, Rect rect, const Matrix4x4& matrix, Color c0, Color c1,
                                   const LegacyDrawing::PaintPath& path, int point_direction, int point_id_offset);

    /// The zone's renderer, or none.
    Ref<Renderer> ZoneRenderer() const;

private:
    void Start() override;
    void OnEnabled() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroyed() override;
    /// The husk stays until the scene after next: the zone's pictures, pixmaps and materials go at once.
    void ReleaseAssets() override;
    /// A copy of a zone whose template's pixels are deflated, or are being deflated, shares its template material,
    /// whose texture has let them go or is to: the copy gets a texture of its own, with the same pixels.
    void OnCopiedFrom(const Component& original) override;
    /// Lets go of the pictures and pixmaps of the painting, the mask and the closed zone, and of the loaded painting.
    void LetGoOfPictures();
    void LetGoOfMask();
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    void InitDrawing();
    /// The rest of the opening, once the bake is there: the fade in begins.
    void Open();
    /// Takes the opening's bake over, made or waited for, and opens.
    void TakeOverOpening();
    /// Hands the zone's own save to the writer, if one is still made.
    void HandSave();
    /// Shows the zone, left after painting, as one picture of what it showed, the painting over the filling and the
    /// contour over both, and lets the device go of its mask's and its painting's pictures.
    void ShowClosedPicture();
    /// Shows the mask and the painting again, as the zone opens.
    void LeaveClosedPicture();
    /// Lets the device go of the mask's picture while the zone's own renderer is off and the canvas alone reads the
    /// mask, from its own picture; shows the mask's pixels again once the renderer may show them.
    void ShowWholeMask(bool shown);
    void LoadRule();
    /// Once the zone has begun its bake, only the next bake reads its template's pixels, and a reset, which shows it
    /// again: they are deflated on the workers from `fields` (the texture's own, copied, if none), and the texture
    /// lets go of its own at once, keeping the device's picture alone while the zone still shows it as it opens.
    /// Nothing draws the template after the bake is taken over: the device lets go of it then.
    void PackTemplate(const Pixmap<Color32>* fields);
    /// The template's pixels deflated, waited for if they are still being deflated; none if they are not.
    const std::shared_ptr<const TemplateAuthoring::PackedFields>& PackedTemplate() const;
    /// Whether nothing but the zone holds its template, `texture`, held here once more: neither a copy of the zone nor
    /// another material shares it, and the zone's renderer shows it or not.
    bool HoldsTemplateAlone(const std::shared_ptr<Texture>& texture) const;
    /// One recorded stamp: with the marker in `color`, or with the eraser when there is none.
    void Replay(float x, float y, int brushId, const Color32* color);

    bool _DrawingEnabled = false;
    std::unique_ptr<TrajectorySmoother> _trajectory_smoother;
    Int2D _PaintingTextureSize;
    std::shared_ptr<Material> _PaintingMaterial;
    std::shared_ptr<Pixmap<Color32>> _PaintingPixmap;
    Ref<SceneObject> _canvas_coodrsys;
    std::unique_ptr<LegacyDrawing::CanvasPainter_CPU> _painter;
    std::shared_ptr<Material> _DrawingZoneMaterial;
    Ref<SceneObject> _DrawingZone;
    std::shared_ptr<Texture> _BakedMaskTexture, _BakedZoneTexture, _CanvasMaskTexture;
    /// Whether the device let go of the mask's picture while the zone was faded in.
    bool _MaskLetGo = false;
    Engine::ThreadPool::Elsewhere<std::shared_ptr<BakedPixels>> _Opening;
    int _OpeningFrame = 0;
    /// A blank painting that the opening made, until the painting is first asked for.
    std::shared_ptr<Pixmap<Color32>> _BlankPainting;
    std::shared_ptr<PendingSave> _Saving;
    /// The picture that the zone shows once it is left, made with its save, until it is shown: as a byte a pixel where
    /// it has few enough colours, as a child's painting has, or else as it is; and what shows it.
    std::shared_ptr<Pixmap<Color32>> _ClosedPicture;
    std::shared_ptr<const IndexedPicture> _ClosedIndexed;
    std::shared_ptr<Material> _ClosedMaterial;
    /// The painting of the zone left, in place of its pixmap, until it is asked for.
    std::shared_ptr<const PackedPainting> _PackedPainting;
    /// While the device has let go of the whole mask's picture, the mask in place of its pixmap: what is read of it
    /// then is its green alone, until its fade-out shows it whole again and its save reads its red and blue.
    std::shared_ptr<const PackedPainting> _PackedMask;
    std::shared_ptr<const Pixmap<std::uint8_t>> _PaintableArea;
    /// The template's pixels being deflated, since the frame noted, and once deflated, in place of the texture's own.
    /// Taken over `OpeningFrames` frames later, or when first asked for.
    mutable Engine::ThreadPool::Elsewhere<std::shared_ptr<const TemplateAuthoring::PackedFields>> _PackingTemplate;
    int _PackingFrame = 0;
    mutable std::shared_ptr<const TemplateAuthoring::PackedFields> _PackedTemplate;
    /// The canvas's `Changes` as the measurement under way saw them, and as the painting last took them over: when the
    /// two agree the painting holds all of the canvas's paint.
    int _MeasuredChanges = -1, _PaintedChanges = -1;
};

}  // namespace Zelk::ToolKit::Coloring
