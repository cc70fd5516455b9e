/*
 * Shows a string in the world or on a canvas through a layout that is kept between frames.
 * Measuring, finding links and drawing all go through `Layout`, which compares the settings, the
 * box and the presence of a canvas with those of the last build and rebuilds when one differs.
 * Changing a field therefore needs no notice; the next use picks it up.
 */
#include "engine/text/text.h"

#include "engine/base/immortal.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

// Applies off a canvas only, where 400 points make 40 units. On a canvas a point is one unit.
constexpr float kWorldUnitsPerPoint = 0.1f;

const std::shared_ptr<Material>& PlainMaterial() {
    // One material, made at the first call, is shared by the texts that keep it, so a property set
    // on it would show in all of them.
    static Immortal<std::shared_ptr<Material>> material(std::make_shared<Material>(&TextShader()));
    return *material;
}

}  // namespace

Text::Text() {
    materials = {PlainMaterial()};
    raycastTarget = false;
}

void Text::Describe(Type<Text>& type) {
    type.Base<Renderer>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("size", &Text::size)
        .Field("margin", &Text::margin)
        .Field("characterSpacing", &Text::characterSpacing)
        .Field("wordSpacing", &Text::wordSpacing)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("paragraphSpacing", &Text::paragraphSpacing)
        .Field("autoSize", &Text::autoSize)
        .Field("fontSizeMin", &Text::fontSizeMin)
        .Field("fontSizeMax", &Text::fontSizeMax)
        .Field("wordWrap", &Text::wordWrap)
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget);
}

const TextLayout& Text::Layout() const {
    const Rect box = LocalRect();
    const bool onCanvas = static_cast<bool>(GetComponentInParent<Canvas>(true));
    // Seen as its base, the component yields just the settings that a layout depends on.
    const TextSettings& settings = *this;
    if (!built_ || built_->settings != settings || built_->box != box || built_->onCanvas != onCanvas) {
        // Replaces the old layout, so a reference returned earlier must not be kept across a
        // change.
        built_ = std::make_unique<Built>(settings, box, onCanvas, TextLayout(settings, box, onCanvas ? 1 : kWorldUnitsPerPoint));
    }
    return built_->layout;
}

Bounds Text::TextBounds() const {
    const Rect area = Layout().Area();
    return {area.Center(), area.Size()};
}

Vector2 Text::PreferredSize() const { return Layout().Area().Size() + Vector2(margin.x + margin.z, margin.y + margin.w); }

std::optional<std::string> Text::FindLinkAt(Vector2 screenPoint, const Camera* camera) const {
    return Layout().LinkAt(ScreenToLocal(*transform, screenPoint, camera));
}

void Text::Submit() {
    // Ensures that `built_` exists and is current before its canvas flag is read.
    Layout();
    if (!built_->onCanvas) DrawOnCanvas();
}

void Text::DrawOnCanvas() { Layout().Draw(transform->LocalToWorld(), color, SharedMaterial().get(), Options()); }

Rect Text::LocalRect() const {
    const Ref<RectTransform> rectangle = GetComponent<RectTransform>();
    return rectangle ? rectangle->GetRect() : Rect::FromCenter({}, size);
}

void Text::ReleaseAssets() {
    Renderer::ReleaseAssets();
    // The layout was built with the font, so it goes too; the next use would build it anew.
    built_.reset();
    font = nullptr;
}

}  // namespace Engine
