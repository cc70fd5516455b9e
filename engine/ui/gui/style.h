#pragma once

#include <memory>
#include <string>

#include "engine/text/text_layout.h"

namespace Engine {

/// What a control of the immediate GUI shows.
struct GuiContent {
    std::string text;
    std::string tooltip;
    std::shared_ptr<Texture> image;

    GuiContent() = default;
    GuiContent(std::string text, std::string tooltip = {}, std::shared_ptr<Texture> image = {})
        : text(std::move(text)), tooltip(std::move(tooltip)), image(std::move(image)) {}
    GuiContent(const char* text) : text(text) {}
};

struct GuiEdges {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

struct GuiStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::White();
};

/// The look of a control. The "on" states are those of a toggle that is set.
struct GuiStyle {
    GuiStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    TextAlignment alignment = TextAlignment::Left;
    float fontSize = 13;
    bool wordWrap = false;
    GuiEdges margin{4, 4, 4, 4};
    GuiEdges padding{3, 3, 3, 3};
    /// 0 leaves the side to the content.
    float fixedWidth = 0;
    float fixedHeight = 0;

    /// With the padding.
    Vector2 CalcSize(const GuiContent& content) const;
    float CalcHeight(const GuiContent& content, float width) const;
    /// The content's text in an area whose y runs upwards.
    TextLayout LayOut(const GuiContent& content, Rect area) const;
};

struct GuiSkin {
    GuiStyle label, box, button, toggle, textField, window, slider, thumb, verticalScrollbar, horizontalScrollbar;

    /// Light text on dark grey.
    GuiSkin();
};

}  // namespace Engine
