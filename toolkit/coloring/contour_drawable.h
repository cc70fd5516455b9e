#pragma once

// One colourable zone of a contour drawing: a letter, or one body part of a character.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/painting.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {

/// The zone's template record: where its painting files live below the save folders.
struct ContourDerivativeInfo {
    std::string SrcPath;
    /// The zone shows its source picture rather than its template's materials.
    bool UseSource = false;
    /// The template's material of each frame of an animation.
    std::vector<std::shared_ptr<Material>> DstFrames;
    static void Describe(Type<ContourDerivativeInfo>& type);
};

/// Bakes its template from its own mesh, shows itself as a line drawing that the finger colours inside its contour,
/// measures on the thread pool how much of it is coloured, and keeps the child's painting in ".painting" files.
class ContourDrawable final : public Behaviour {
public:
    static constexpr const char* SavePath_Temporary = "TemporaryTextures";
    static constexpr const char* SavePath_Final = "SavedTextures";

    static void Describe(Type<ContourDrawable>& type);

    ContourDerivativeInfo deriv_info;
    /// Multiplies the settings' painting pixels a unit.
    float SpatialResolution = 1;
    float SaveScale = 1;
    bool ShowHintAnimation = true;
    bool LoadUserDataAtStart = false;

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
    int ContourWeight = 0;
    int ContourCount = 0;
    bool LookerStateSave = false;
    float CameraSize = 0;
    Vector3 CameraDiff;
    bool CameraSizeInitialized = false;
    bool WasLoadedFromSave = false;

    /// Every dab of a stroke: its canvas point, and whether it painted or erased.
    static Event<ContourDrawable&, Vector2, bool>& OnPainterDraw();
    /// A stroke changed the canvas.
    static Event<>& OnPencilDrew();
    static Event<ContourDrawable&>& OnStartDrawDetail();
    static Event<ContourDrawable&>& OnEndDrawDetail();
    /// Whether a press at that screen point began over the interface; such a press never paints.
    static std::function<bool(Vector2)>& PressBlocker();

    bool HasTemplate();
    bool IsLiving() const { return static_cast<bool>(drawingZone_); }
    bool IsDrawingInitialized() const { return canvas_ != nullptr; }
    bool DrawingEnabled() const { return drawingEnabled_; }
    void SetDrawingEnabled(bool value);
    bool LoadedUserData() const { return LoadUserDataAtStart && loadedPainting_; }
    bool UserPaintingExists() const;
    bool ReproductionMode() const { return false; }

    /// Opaque black after a reset; the painting's colour once measured.
    Color32 AverageColor() const;
    void AssignAverageColor(float r, float g, float b, float a);

    /// The zone's rectangle in its local units; empty before its template is baked.
    Rect DrawingZoneFullRect();
    Bounds DrawingZoneBounds();
    /// The world length of a painting pixel.
    float PixelSize();
    /// Where the hint hand traces, in local units: rows across the zone.
    std::vector<Vector2> PaintPath();

    void ResetDrawable();
    void MakeUndrawable();
    void Dispose(bool clearDerivInfo);
    /// Colours the whole zone with the marker.
    void AutoWin();
    /// A stroke from the last point to this one, in local units; a fresh stroke with `begin`.
    void MyDraw(Vector2 local, Color32 colour, bool begin = false);
    void MyDrawEraser(Vector2 local, bool begin = false);
    /// Measures again from the canvas as it is.
    void MySave();

    std::filesystem::path UserPaintingSavePath(std::string_view folder) const;
    void SaveUserPainting();
    bool LoadUserPainting();
    void ForceLoadUserPainting();
    static void TemporarySaves_Clear();
    static void TemporarySaves_MakeFinal();

    /// For tests and the hint hand: the canvas under way, and the template.
    const TiledCanvas* Canvas() const { return canvas_.get(); }
    const ZoneTemplate* Template();
    const std::shared_ptr<Texture>& PaintingTexture() const { return texture_; }
    bool ProcessingFinished() const { return !processing_; }
    /// The outlines of the canvas's tiles in world space, two ends a line, as the debug view draws them.
    std::vector<Vector3> DisplayDebugTiles();

    /// Waits for a measurement under way and takes its result: for a tear-down and for tests.
    void StopProcessingThread();

private:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    void OnRenderObject() override;

    void EnsureTemplate();
    void EnsureLook();
    void InitDrawing();
    void PaintNow();
    void Stroke(Vector2 pixels, bool begin, Color32 colour, bool eraser);
    void UploadDirty(bool all = false);
    void StartMeasure();
    void TakeMeasure();
    void ApplyFade();
    void TearDownDrawing();

    bool drawingEnabled_ = false;
    bool loadedPainting_ = false;
    std::shared_ptr<const ZoneTemplate> template_;
    bool bakeTried_ = false;
    std::unique_ptr<TiledCanvas> canvas_;
    /// The painting while no canvas is open: loaded, or left when drawing ended.
    std::optional<Pixmap<Color32>> painting_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Texture> haloTexture_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> haloMaterial_;
    Ref<SceneObject> look_;
    Ref<SceneObject> drawingZone_;
    Ref<MeshRenderer> ownRenderer_;
    std::vector<Ref<MeshRenderer>> hidden_;
    std::shared_ptr<ProcessingState> processing_;
    bool measureAgain_ = false;
    float lastMeasure_ = 0;
    double sumR_ = 0, sumG_ = 0, sumB_ = 0, sumA_ = 0;
    bool pressing_ = false;
    Vector2 smoothed_;
    Vector2 lastPoint_;
};

}  // namespace Zelk::ToolKit::Coloring
