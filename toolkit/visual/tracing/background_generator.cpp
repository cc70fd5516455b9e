/*
 * Builds what surrounds a letter being traced: outlined background bands, a filled copy of the
 * letter, rows of coloured dots, and start and end markers. Bands and dots take their meshes from
 * MeshGenerator, sized from the character's width, and markers are copies of templates in the
 * settings. The pieces are hung under holder objects and layered by their local z, mostly taken
 * from DrawingOrder. Indents and additional ends are looked up by the curve's index in its
 * character, so a curve should be passed together with the character that owns it.
 */
#include "toolkit/visual/tracing/background_generator.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/effects.h"
#include "toolkit/visual/tracing/mesh_generator.h"

namespace Zelk::ToolKit::Calligraphy::BackgroundGenerator {
namespace {

// Local to the holder, which sits at z 0. With the camera on the negative z side, as in the
// tracing tests, a negative depth brings the band nearer to it.
constexpr float kDrawedBandDepth = -0.1f;
constexpr float kIndentRamp = 100;  // length over which the dots fade out before an indent and back after it

// A curve the character does not contain counts as number 0 here, so it gets the first stroke's
// indents. GetAlphaCurve and InitEndSceneObjectt use the raw index instead, where a negative one
// matches no valid entry.
int CurveNumber(const Character& character, const Curve& curve) {
    const int index = BezierMath::GetCurveIndex(character, curve);
    return index < 0 ? 0 : index;
}

// Overwrites the local scale and position after attaching, so whatever the object had before is
// lost; its rotation is not touched.
void Place(const Ref<SceneObject>& object, Ref<Transform> parent, float z) {
    object->transform->SetParent(parent, false);
    object->transform->SetLocalScale(Vector3::One());
    object->transform->SetLocalPosition({0, 0, z});
}

}  // namespace

Ref<SceneObject> CreateCurveBackground(const Curve& curve, float backgroundWidth, Color color) {
    const Ref<SceneObject> band = SceneObject::Create("Background");
    // A default depth of 1 for a band that stands alone. The functions below that combine bands
    // replace it with their own position.
    band->transform->Translate({0, 0, 1});
    const Ref<MeshRenderer> renderer = band->AddComponent<MeshRenderer>();
    // The generator takes half the width, the distance from the middle line to one side.
    renderer->mesh = MeshGenerator::GetCurveMesh(curve, backgroundWidth / 2);
    renderer->SetMaterial(MeshGenerator::GetColorMaterial(color));
    AppearBehaviour::AppearObject(band, AppearTime, DelayTime);
    return band;
}

// The outline is the same band made wider and placed behind. With a multiplier of 1.1 and a width
// of 200 it is 220 wide and shows 10 on each side. The inner band is its child, so moving or
// removing the returned object takes both along.
Ref<SceneObject> CreateBackground(const RenderedBackgroundSettings& settings, const Curve& curve, float width,
                                  Color color) {
    const Ref<SceneObject> outline =
        CreateCurveBackground(curve, settings.backgroundOutlineSizeMultiplier * width, settings.backgroundOutsideColor);
    // Removes the depth of 1 that CreateCurveBackground gave. The outline has no parent yet, so
    // its world position is also its local one.
    outline->transform->SetPosition(Vector3::Zero());
    const Ref<SceneObject> inner = CreateCurveBackground(curve, width, color);
    inner->transform->SetParent(outline->transform, false);
    inner->transform->SetLocalPosition({0, 0, DrawingOrder::InActiveBackground});
    return outline;
}

// Hangs the bands directly under the parent and returns nothing to remove them by;
// CreateCharacterBackground wraps them in a holder for that.
void GenerateBackgroundForCharacter(const RenderedBackgroundSettings& settings, const Character& character,
                                    Ref<Transform> parent) {
    for (const Curve& curve : character.curves) {
        const Ref<SceneObject> band = CreateBackground(settings, curve, character.width, character.backgroundColor);
        band->transform->SetParent(parent, false);
    }
}

Ref<SceneObject> CreateCharacterBackground(const RenderedBackgroundSettings& settings, const Character& character,
                                           Ref<Transform> parent) {
    const Ref<SceneObject> holder = SceneObject::Create("ParentForBackgrounds");
    GenerateBackgroundForCharacter(settings, character, holder->transform);
    Place(holder, parent, 0);
    return holder;
}

// Shows the letter as if fully traced: each stroke in one colour at the character's width, without
// an outline.
Ref<SceneObject> CreateDrawedCharacter(const Character& character, Color color, Ref<Transform> parent) {
    const Ref<SceneObject> holder = SceneObject::Create("DrawedCharacter");
    for (const Curve& curve : character.curves) {
        const Ref<SceneObject> band = CreateCurveBackground(curve, character.width, color);
        band->transform->SetParent(holder->transform, false);
        band->transform->SetLocalPosition({0, 0, kDrawedBandDepth});
    }
    Place(holder, parent, 0);
    return holder;
}

Ref<SceneObject> CreateDots(const RenderedBackgroundSettings& settings, const Curve& curve,
                            const Character& character) {
    // The dot sizes in the settings are meant for a letter of the example width and scale with the
    // real one: a letter twice as wide gets dots twice as wide and long, with gaps twice as long.
    // The example width must not be 0.
    const float k = character.width / settings.backgroundExampleForDotsWidth;
    return MeshGenerator::GetSquareTexturedDotSceneObject(curve, k * settings.dotsWidth / 2, k * settings.dotsLength,
                                                          k * settings.dotsSpacesLength, character.indents,
                                                          CurveNumber(character, curve));
}

Ref<SceneObject> CreateParent(Ref<Transform> parent, Ref<SceneObject> dots) {
    const Ref<SceneObject> holder = SceneObject::Create("ParentForDots");
    // The dots join the holder before it is placed, so the depth of the dots layer then applies to
    // holder and dots together.
    dots->transform->SetParent(holder->transform, true);
    Place(holder, parent, DrawingOrder::Dots);
    return holder;
}

// The generator decides how many dots there are, where they stand and how they are turned. The
// loop then swaps in one shared rectangle and a separate material for each dot, because the colour
// changes along the stroke. Each child must therefore have a MeshRenderer.
Ref<SceneObject> CreateDotsCurve(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                 const Character& character, const Curve& curve) {
    const float k = character.width / settings.backgroundExampleForDotsWidth;
    const Ref<SceneObject> dots = CreateDots(settings, curve, character);
    const Ref<SceneObject> holder = CreateParent(parent, dots);
    // Half sizes, with the length along y, since the generator turns a dot's up axis along the
    // stroke.
    const auto rectangle = BasicRectangleMesh(k * settings.dotsWidth / 2, k * settings.dotsLength / 2);
    const int count = dots->transform->ChildCount();
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> dot = dots->transform->GetChild(i)->sceneObject;
        auto material = Material::Create("Calligraphy/TexturedDot");
        // Five dots get 0, 0.25, 0.5, 0.75 and 1, so the first and the last have the exact end
        // colours. A single dot takes the start colour, which also avoids dividing by zero.
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        material->SetColor(Color::Lerp(settings.dotsColorStart, settings.dotsColorEnd, share));
        if (settings.dotsTexture) material->SetMainTexture(settings.dotsTexture);
        const Ref<MeshRenderer> renderer = dot->GetComponent<MeshRenderer>();
        renderer->SetMaterial(std::move(material));
        renderer->mesh = rectangle;
    }
    return holder;
}

// x and y are half sizes around the centre. The corners run clockwise from the lower left. In the
// texture u follows y, the dot's length, and v follows x, so the image lies turned by a quarter.
std::shared_ptr<Mesh> BasicRectangleMesh(float x, float y) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    mesh->SetUvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Keys are placed by length along the curve. With parts of 300 and 400 and an indent of 50 on the
// second, the keys are 1 at 0, 1 at 200, 0 at 300, 0 at 350, 1 at 450 and 1 at 700: the dots fade
// out, stay hidden through the indent and come back.
KeyframeCurve GetAlphaCurve(const Character& character, const Curve& curve) {
    const int number = BezierMath::GetCurveIndex(character, curve);
    const int parts = static_cast<int>(curve.parts.size());
    // -1 marks a part without an indent, because 0 is a valid one: it still makes the alpha dip to
    // 0 at the start of the part.
    std::vector<float> indents(curve.parts.size(), -1);
    for (const Vector3Int& indent : character.indents) {
        // Entries for other curves or for parts that do not exist are skipped; if two name the
        // same part, the later one wins.
        if (indent.x == number && indent.y >= 0 && indent.y < parts) indents[indent.y] = static_cast<float>(indent.z);
    }
    std::vector<Keyframe> keys;
    float running = 0;
    for (int i = 0; i < parts; ++i) {
        if (indents[i] >= 0) {
            const float gap = indents[i];
            // An indent on the first part puts the first key at -100, before the curve begins, so
            // the curve starts at an alpha of 0.
            keys.insert(keys.end(), {Keyframe(running - kIndentRamp, 1), Keyframe(running, 0),
                                     Keyframe(running + gap, 0), Keyframe(running + gap + kIndentRamp, 1)});
        } else {
            keys.emplace_back(running, 1);
        }
        running += BezierMath::CurvePartLength(curve.parts[i]);
    }
    // Closes the curve at its full length, so the alpha is back at 1 by the end; a curve without
    // parts gets this key alone, at 0.
    keys.emplace_back(running, 1);
    KeyframeCurve alpha;
    for (const Keyframe& key : keys) alpha.AddKey(key);
    return alpha;
}

// Templates may be inactive, so the copy is switched on before its fade-in starts, and the
// template stays as it was. The position is local to the parent.
Ref<SceneObject> CreateSceneObject(Ref<SceneObject> example, Ref<Transform> parent, Vector3 position) {
    const Ref<SceneObject> copy = Instantiate(example, parent);
    copy->SetActive(true);
    copy->transform->SetLocalPosition(position);
    AppearBehaviour::AppearObject(copy, AppearTime, DelayTime);
    return copy;
}

Ref<SceneObject> CreateStartObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                   Vector2 position) {
    return CreateSceneObject(settings.startCurveGO, parent, {position.x, position.y, DrawingOrder::StartSceneObject});
}

Ref<SceneObject> CreateEndObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent, Vector2 position,
                                 bool useDefaultPosition) {
    // The flag changes only the depth; x and y come from the given position in both cases.
    const float z = useDefaultPosition ? DrawingOrder::EndSceneObject : DrawingOrder::EndSceneObjectClosed;
    return CreateSceneObject(settings.endCurveGO, parent, {position.x, position.y, z});
}

Ref<SceneObject> InitStartSceneObject(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                      const Curve& curve) {
    return CreateStartObject(settings, parent, curve.startPoint());
}

// Appends to the list without clearing it. The curve's own end comes first, at the default depth
// only if the curve is of hard quality. Additional ends name a curve and a part: (1, 0) puts one
// more marker where the first part of the second curve ends, always at the default depth.
void InitEndSceneObjectt(std::vector<DrawingObject>& list, const RenderedBackgroundSettings& settings,
                         Ref<Transform> parent, const Character& character, const Curve& curve) {
    list.emplace_back(DrawingObjectType::EndObject,
                      CreateEndObject(settings, parent, curve.endPoint(), curve.CurveQuality == CurveQuality::Hard));
    const int number = BezierMath::GetCurveIndex(character, curve);
    for (const Vector2Int& end : character.additionalEnds) {
        // The part number indexes curve.parts below, so an entry out of range has to be passed
        // over here.
        if (end.x != number || end.y < 0 || end.y >= static_cast<int>(curve.parts.size())) continue;
        list.emplace_back(DrawingObjectType::EndObject,
                          CreateEndObject(settings, parent, curve.parts[end.y].endPoint, true));
    }
}

// The order is fixed: the start marker, the curve's own end, then the additional ends in the
// character's order.
std::vector<DrawingObject> InitStartAndEndObjects(const RenderedBackgroundSettings& settings, Ref<Transform> parent,
                                                  const Character& character, const Curve& curve) {
    std::vector<DrawingObject> list;
    list.emplace_back(DrawingObjectType::StartObject, InitStartSceneObject(settings, parent, curve));
    InitEndSceneObjectt(list, settings, parent, character, curve);
    return list;
}

}  // namespace Zelk::ToolKit::Calligraphy::BackgroundGenerator
