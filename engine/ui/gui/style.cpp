/*
 * Measures and lays out what a control shows, and builds the default skin. CalcSize and CalcHeight
 * both go through SizeAt, which uses the same LayOut as drawing does, so measured and drawn text
 * share font size, wrapping and padding. The skin's constructor shares textures between styles and
 * copies whole styles, so the order of its lines matters.
 */
#include "engine/ui/gui/style.h"

namespace Engine {
namespace {

constexpr float kBarThickness = 15;
constexpr float kTitleHeight = 22;

std::shared_ptr<Texture> Grey(float level, float alpha = 1) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->Fill({level, level, level, alpha});
    texture->Apply();
    return texture;
}

Vector2 SizeAt(const GuiStyle& style, const GuiContent& content, float width) {
    const GuiEdges& padding = style.padding;
    Vector2 size = style.LayOut(content, {0, 0, width, 0}).Area().Size();
    if (content.image) size = {size.x + content.image->Size().x, std::max(size.y, content.image->Size().y)};
    // Text of 40 by 16 beside an image of 20 by 20, with padding of 6 at the sides and 3 above and
    // below, gives 72 by 26. A fixed side replaces the sum, padding included.
    return {style.fixedWidth > 0 ? style.fixedWidth : size.x + padding.left + padding.right,
            style.fixedHeight > 0 ? style.fixedHeight : size.y + padding.top + padding.bottom};
}

}  // namespace

Vector2 GuiStyle::CalcSize(const GuiContent& content) const { return SizeAt(*this, content, 0); }

float GuiStyle::CalcHeight(const GuiContent& content, float width) const { return SizeAt(*this, content, width).y; }

TextLayout GuiStyle::LayOut(const GuiContent& content, Rect area) const {
    // The margin goes left, top, right, bottom, unlike the order of GuiEdges.
    const TextSettings settings{.text = content.text,
                                .fontSize = fontSize,
                                .alignment = alignment,
                                .margin = {padding.left, padding.top, padding.right, padding.bottom},
                                .wordWrap = wordWrap,
                                .richText = false};
    return {settings, area, 1};
}

GuiSkin::GuiSkin() {
    label.wordWrap = true;
    box.normal.background = textField.normal.background = slider.normal.background = Grey(0.1f, 0.8f);
    textField.focused.background = Grey(0);

    button.alignment = TextAlignment::Center;
    button.padding = {6, 6, 3, 3};
    button.normal.background = thumb.normal.background = Grey(0.35f);
    button.active.background = button.onNormal.background = button.onActive.background = Grey(0.55f);
    toggle = button;

    window.normal.background = Grey(0.18f, 0.92f);
    window.alignment = TextAlignment::Top;
    window.padding = {6, 6, kTitleHeight, 6};

    verticalScrollbar = horizontalScrollbar = slider;
    // Set after the copy, so that the vertical bar does not get a fixed height from the slider.
    verticalScrollbar.fixedWidth = horizontalScrollbar.fixedHeight = slider.fixedHeight = kBarThickness;
}

}  // namespace Engine
