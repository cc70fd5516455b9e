#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace Engine {

/// The triangles of a graphic, in its own space.
struct VertexBuffer {
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    void Clear();
    void AddVertex(Vector3 position, Color32 color, Vector2 uv);
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    void AddQuad(Rect area, Color32 color, Rect uvArea);
};

/// Something that a canvas draws in its object's `RectTransform`. Its vertices and material are asked for at each draw.
class Graphic : public Behaviour, public CanvasElement {
public:
    Color color = Color::White();
    /// None for the plain one.
    std::shared_ptr<Material> material;

    static void Describe(Type<Graphic>& type);

    /// Adds one if the object has none.
    Ref<RectTransform> GetRectTransform() const { return GetOrAddComponent<RectTransform>(); }
    Ref<Canvas> GetCanvas() const { return GetComponentInParent<Canvas>(); }
    Rect LocalRect() const override { return GetRectTransform()->GetRect(); }

    /// Called before `PopulateMesh`.
    virtual std::shared_ptr<Material> MaterialForRendering() { return material; }
    /// Null leaves the material's own.
    virtual Texture* MainTexture() { return nullptr; }
    /// Fills an empty buffer; by default with the rectangle in its colour.
    virtual void PopulateMesh(VertexBuffer& vertices) { vertices.AddQuad(LocalRect(), color, {0, 0, 1, 1}); }

private:
    void DrawOnCanvas() final;

    VertexBuffer vertices_;
};

/// A sprite stretched over the rectangle, or without one its plain colour.
class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;

    static void Describe(Type<Image>& type);

    Texture* MainTexture() override;
    void PopulateMesh(VertexBuffer& vertices) override;

private:
    void ReleaseAssets() override { sprite = nullptr; }
};

/// A switch that a click on its graphics turns.
class Toggle final : public Behaviour, public IPointerHandler {
public:
    bool interactable = true;
    /// Shown only while it is on.
    Ref<Graphic> graphic;
    Event<bool> valueChanged;

    static void Describe(Type<Toggle>& type);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);

private:
    void OnEnabled() override { ShowState(); }
    void OnUiPointerClick(const PointerEvent& event) override;
    void ShowState() const;

    bool isOn_ = false;
};

}  // namespace Engine
