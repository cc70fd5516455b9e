#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Fits a mesh object into its object's rectangle of a canvas: the mesh, measured once, fills the rectangle.
class UIMeshSync final : public Behaviour {
public:
    Ref<Transform> targetObject;
    /// Fits it again every frame.
    bool syncInUpdate = false;

    static void Describe(Type<UIMeshSync>& type);

    void ImagePreparation();
    void GetTargetBounds(Ref<Transform> target);
    void GlobalSync(Ref<Transform> target);
    void SyncSizeWithRectTransform(Ref<Transform> target, Ref<Canvas> canvas);
    void SyncPositionWithRectTransform(Ref<Transform> target);

    Bounds MeasuredBounds() const { return _resourcesBounds; }

private:
    void Start() override;
    void Update() override;

    Bounds _resourcesBounds;
    Ref<Camera> _resourcesCamera;
    float _resourcesCameraSize = 0;
};

/// Builds a flat filled circle on its object.
class MeshCreator final : public Behaviour {
public:
    enum class shape { non = 0, circle = 1 };

    shape typeOfShape = shape::non;
    float radOfCircle = 1;
    /// Points on the rim.
    int density = 3;

    static void Describe(Type<MeshCreator>& type);

    void AddComponents();
    void GenerateShapeByType();
    void CreateCircle();

private:
    void OnCreated() override;

    Ref<MeshRenderer> _meshSample;
};

/// One triangle of a mesh, by its vertices.
struct TriangleStruct {
    std::vector<int> indexesOfEdjes;
    explicit TriangleStruct(std::vector<int> indexes) : indexesOfEdjes(std::move(indexes)) {}
};

/// Lays empty markers along the long edges of its object's mesh, `distanceBetweenPoints` apart.
class MeshPathGenerator final : public Behaviour {
public:
    std::vector<Vector2> _packageOfPositions;
    float distanceBetweenPoints = 10;

    static void Describe(Type<MeshPathGenerator>& type);

private:
    void Start() override;

    std::shared_ptr<Mesh> _getMesh;
    std::vector<TriangleStruct> _triangles;
};

/// A square of a texture atlas named by a path of quadrants from the whole texture: 1 upper left, 2 upper right, 3
/// lower left, 4 lower right.
struct DeepUVsQuadCoords {
    std::vector<int> deepUVsQuad;

    /// The square in texture coordinates, y upwards.
    Rect UvRect() const;

    static void Describe(Type<DeepUVsQuadCoords>& type) { type.Field("deepUVsQuad", &DeepUVsQuadCoords::deepUVsQuad); }
};

/// Independent countdowns of random lengths about a mean.
class TimerFlows {
public:
    TimerFlows(int length, float middleAwaitDelay);

    void InitDelays();
    float MiddleAwaitDelay() const;
    void DecreaseDelays();
    /// -1 outside the range.
    float operator[](int id) const;
    /// Ignored outside the range.
    void Set(int id, float value);
    int ReturnLength() const { return static_cast<int>(_timerDelays.size()); }
    bool timersOver() const;

private:
    std::vector<float> _timerDelays;
    float _middleAwaitDelay;
};

/// Saves a picture of the screen when it starts.
class ScreenshotCapture final : public Behaviour {
public:
    std::string screenName;
    /// How many times the screen's resolution the picture has.
    int size = 1;

    static void Describe(Type<ScreenshotCapture>& type);

private:
    void Start() override;
};

/// A behaviour base that finds a component of its object by interface and says clearly when it cannot.
class OmbrastTeamBehavior : public Behaviour {
public:
    template <class T>
    Ref<T> GetInterface() const {
        const Ref<T> found = GetComponent<T>();
        if (!found) throw NullReferenceError("Dont have this inheritage in class");
        return found;
    }
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
