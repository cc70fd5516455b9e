#pragma once

// The scene objects of a letter's guide: an outlined band per stroke, the dotted line along the stroke being traced,
// and its start and end markers.

#include <vector>

#include "engine/render/mesh.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy::BackgroundGenerator {

constexpr float AppearTime = 0.5f;  // seconds of every fade-in started here
constexpr float DelayTime = 0;

/// "ParentForBackgrounds": per stroke an outline band whose child 0 is the colour band.
Ref<SceneObject> CreateCharacterBackground(const RenderedBackgroundSettings& settings, const Character& character,
                                           Ref<Transform> parent);
void GenerateBackgroundForCharacter(const RenderedBackgroundSettings& settings, const Character& character,
                                    Ref<Transform> parent);
Ref<SceneObject> CreateBackground(const RenderedBackgroundSettings& settings, const Curve& curve, float width,
                                  Color color);
Ref<SceneObject> CreateCurveBackground(const Curve& curve, float backgroundWidth, Color color);
Ref<SceneObject> CreateDrawedCharacter(const Character& character, Color color, Ref<Transform> parent);
/// "ParentForDots" holding the stroke's dots.
Ref<SceneObject> CreateDotsCurve(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                 const Character& character, const Curve& curve);
Ref<SceneObject> CreateDots(const RenderedBackgroundSettings& settings, const Curve& curve, const Character& character);
Ref<SceneObject> CreateParent(Ref<Transform> parent, Ref<SceneObject> dots);
std::shared_ptr<Mesh> BasicRectangleMesh(float xSize, float ySize);
/// The dots' opacity over the stroke's length: the gaps of the indents.
KeyframeCurve GetAlphaCurve(const Character& character, const Curve& curve);
std::vector<DrawingObject> InitStartAndEndObjects(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                                  const Character& character, const Curve& curve);
Ref<SceneObject> InitStartSceneObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                      const Curve& curve);
void InitEndSceneObjectt(std::vector<DrawingObject>& list, const RenderedBackgroundSettings& settings,
                         Ref<Transform> parent, const Character& character, const Curve& curve);
Ref<SceneObject> CreateStartObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent, Vector2 position);
Ref<SceneObject> CreateEndObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent, Vector2 position,
                                 bool useDefaultPosition);
Ref<SceneObject> CreateSceneObject(Ref<SceneObject> example, Ref<Transform> parent, Vector3 position);

}  // namespace Zelk::ToolKit::Calligraphy::BackgroundGenerator
