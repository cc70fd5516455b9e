/*
 * Draws a label from its settings, either by itself in the world or when its canvas asks for it.
 * The layout is built on demand and cached with the inputs it was made from, so every question
 * about size, links or drawing first checks that those inputs still hold. A label off any canvas
 * draws itself in `Submit`; one on a canvas only brings its layout up to date there and leaves the
 * drawing to `DrawOnCanvas`.
 */
#include "engine/text/text_label.h"

#include "engine/base/immortal.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

constexpr float kWorldUnitsPerPoint = 0.1f;

const std::shared_ptr<Material>& PlainMaterial() {
    static Immortal<std::shared_ptr<Material>> material(std::make_shared<Material>(&TextShader()));
    return *material;
}

}  // namespace

TextLabel::TextLabel() {
    // Labels start out with the same shared material. One that needs an outline of its own has to
    // take its own material first, or the others would change with it.
    materials = {PlainMaterial()};
    raycastTarget = false;
}

void TextLabel::Describe(Type<TextLabel>& type) {
    type.Base<Renderer>()
        .Field("text", &TextLabel::text)
        .Field("font", &TextLabel::font)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("color", &TextLabel::color)
        .Field("alignment", &TextLabel::alignment)
        .Field("size", &TextLabel::size)
        .Field("margin", &TextLabel::margin)
        .Field("characterSpacing", &TextLabel::characterSpacing)
        .Field("wordSpacing", &TextLabel::wordSpacing)
        .Field("lineSpacing", &TextLabel::lineSpacing)
        .Field("paragraphSpacing", &TextLabel::paragraphSpacing)
        .Field("autoSize", &TextLabel::autoSize)
        .Field("fontSizeMin", &TextLabel::fontSizeMin)
        .Field("fontSizeMax", &TextLabel::fontSizeMax)
        .Field("wordWrap", &TextLabel::wordWrap)
        .Field("richText", &TextLabel::richText)
        .Field("raycastTarget", &TextLabel::raycastTarget);
}

const TextLayout& TextLabel::Layout() const {
    const Rect box = LocalRect();
    // Part of the cache check because it sets the scale: moving a label under a canvas changes a
    // point from 0.1 units to 1, even if no setting changes.
    const bool onCanvas = static_cast<bool>(GetComponentInParent<Canvas>(true));
    const TextSettings& settings = *this;
    if (!built_ || built_->settings != settings || built_->box != box || built_->onCanvas != onCanvas) {
        built_ = std::make_unique<Built>(settings, box, onCanvas,
                                         TextLayout(settings, box, onCanvas ? 1 : kWorldUnitsPerPoint));
    }
    return built_->layout;
}

Bounds TextLabel::TextBounds() const {
    const Rect area = Layout().Area();
    return {area.Center(), area.Size()};
}

Vector2 TextLabel::PreferredSize() const {
    // The area covers the text alone, so the margins are added: x and z to the width, y and w to
    // the height. Margins of 1, 2, 3, 4 add 4 and 6.
    return Layout().Area().Size() + Vector2(margin.x + margin.z, margin.y + margin.w);
}

std::optional<std::string> TextLabel::FindLinkAt(Vector2 screenPoint, const Camera* camera) const {
    return Layout().LinkAt(ScreenToLocal(*transform, screenPoint, camera));
}

void TextLabel::Submit() {
    // Must come first, as `built_` is null until a layout has been made and again after
    // `ReleaseAssets`.
    Layout();
    if (!built_->onCanvas) DrawOnCanvas();
}

void TextLabel::DrawOnCanvas() { Layout().Draw(transform->LocalToWorld(), color, SharedMaterial().get(), Options()); }

Rect TextLabel::LocalRect() const {
    const Ref<RectTransform> rectangle = GetComponent<RectTransform>();
    // A `RectTransform` decides the box when there is one, and `size` is then not used. Otherwise
    // the box is centred on the object's origin.
    return rectangle ? rectangle->GetRect() : Rect::FromCenter({}, size);
}

void TextLabel::ReleaseAssets() {
    Renderer::ReleaseAssets();
    built_.reset();
    font = nullptr;
}

}  // namespace Engine
