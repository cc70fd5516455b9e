#pragma once

#include "engine/render/renderer.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas_element.h"

namespace Engine {

class Camera;

/// A label. Change its fields freely: it is set anew when next measured or drawn. In the world ten points are one
/// unit, so size 600 gives an em of 60; on a canvas a point is a unit. Its material is one of `TextShader()`.
class TextLabel final : public Renderer, public TextSettings, public CanvasElement {
public:
    Color color = Color::White();
    /// The box, centred on the object, unless that has a `RectTransform`. A side of 0 sets no limit.
    Vector2 size;

    TextLabel();
    static void Describe(Type<TextLabel>& type);

    /// The size at which it is shown, which auto-size chooses.
    float ShownFontSize() const { return Layout().FontSize(); }
    /// What the lines cover, in the object's own space.
    Bounds TextBounds() const;
    /// The box that the lines and margins need at the present width.
    Vector2 PreferredSize() const;
    float PreferredHeight() const { return PreferredSize().y; }
    void ForceRebuild() { built_.reset(); }
    /// The id of the link under a screen point, as that camera sees it; no camera stands for an overlay canvas.
    std::optional<std::string> FindLinkAt(Vector2 screenPoint, const Camera* camera) const;

    Bounds WorldBounds() const override { return TextBounds().Transformed(transform->LocalToWorld()); }
    const TextLayout& Layout() const;

private:
    struct Built {
        TextSettings settings;
        Rect box;
        bool onCanvas;
        TextLayout layout;
    };

    void Submit() override;
    void DrawOnCanvas() override;
    Rect LocalRect() const override;
    void ReleaseAssets() override;

    mutable std::unique_ptr<Built> built_;
};

}  // namespace Engine
