/*
 * Draws grids and tooltips for the immediate GUI and measures its text. `GridView` opens a scroll
 * view and calls back for the cells in sight, and `GridViewGoTo` works out a scroll position from
 * the same cell pitch, to be passed to a later `GridView`. Text is measured through the one object
 * that `Content` fills. That object, the tooltip timer and the stored event are function statics,
 * so all callers share them.
 */
#include "toolkit/engine/gui/gui_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "toolkit/engine/gui/split_rect.h"

namespace Zelk::ToolKit::GuiHelper {
namespace {

// The real time of the last repaint that had no tooltip; `DisplayTooltip` measures its delay from
// here.
float& TooltipTime() {
    static float since = 0;
    return since;
}

GuiContent& SharedContent() {
    static GuiContent content;
    return content;
}

/// The first and last cells of a grid that a view from `scroll` over `extent` shows.
std::pair<int, int> VisibleRange(float scroll, float extent, float pitch, int count) {
    // Needs a count of at least 1, which `GridView` ensures. A scroll of 50 over an extent of 100
    // with pitch 20 gives floor 2.5 = 2 and ceil 7.5 = 8; with 5 cells the 8 is cut to 4.
    const auto clamp = [count](float value) { return std::clamp(static_cast<int>(value), 0, count - 1); };
    return {clamp(std::floor(scroll / pitch)), clamp(std::ceil((scroll + extent) / pitch))};
}

}  // namespace

Vector2 GridView(Rect rect, Vector2 scroll, Rect cell, int nX, int nY, bool showH, bool showV,
                 const CellCallback& callback) {
    const int columns = std::max(nX, 1);
    const int rows = std::max(nY, 1);
    Vector2 content{1, 1};
    // With a zero count the scroll view still opens, over this 1 by 1 content, but no cell is
    // drawn.
    if (nX != 0 && nY != 0) {
        // Gaps lie only between cells: 3 columns of 20 with a gap of 5 need 70, not 75.
        content = {std::max(1.f, cell.width * static_cast<float>(columns) + cell.x * static_cast<float>(columns - 1)),
                   std::max(1.f, cell.height * static_cast<float>(rows) + cell.y * static_cast<float>(rows - 1))};
    }
    const Vector2 position = Gui::BeginScrollView(rect, scroll, {0, 0, content.x, content.y}, showH, showV);
    if (nX != 0 && nY != 0 && callback) {
        // A filling cell leaves room for the scrollbar but never gets smaller than the given size:
        // a view of 200 with a bar of 15 gives 185.
        const float width = nX < 0 ? std::max(cell.width, rect.width - ScrollbarWidth()) : cell.width;
        const float height = nY < 0 ? std::max(cell.height, rect.height - ScrollbarHeight()) : cell.height;
        const Vector2 pitch{cell.width + cell.x, cell.height + cell.y};
        // Uses the position the scroll view has just returned, not the one passed in, so the cells
        // match this pass.
        const auto [firstColumn, lastColumn] = VisibleRange(position.x, rect.width, pitch.x, columns);
        const auto [firstRow, lastRow] = VisibleRange(position.y, rect.height, pitch.y, rows);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                callback({pitch.x * static_cast<float>(column), pitch.y * static_cast<float>(row), width, height},
                         column, row);
            }
        }
    }
    Gui::EndScrollView();
    return position;
}

Vector2 GridViewGoTo(Rect rect, Vector2 scroll, Rect cell, int x, int y) {
    if (x < 0 || y < 0) return scroll;
    Rect view{scroll.x, scroll.y, rect.width, rect.height};
    const Vector2 pitch{cell.width + cell.x, cell.height + cell.y};
    const Rect target{pitch.x * static_cast<float>(x), pitch.y * static_cast<float>(y), cell.width, cell.height};
    // Far edges first, then near ones, so that a cell larger than the view ends up showing its
    // start. With a view of 100 at 0, cells of 20 and gaps of 5, column 5 spans 125 to 145 and
    // moves the view to 45.
    view.x += std::max(0.f, target.XMax() - view.XMax());
    view.y += std::max(0.f, target.YMax() - view.YMax());
    view.x += std::min(0.f, target.x - view.x);
    view.y += std::min(0.f, target.y - view.y);
    return {view.x, view.y};
}

void DisplayTooltip(float tooltip_delay) {
    if (Gui::CurrentEvent().type != GuiEventType::Repaint) return;
    Gui::Current().enabled = true;
    const std::string& tooltip = Gui::Tooltip();
    if (tooltip.empty()) {
        // The timer follows the clock while no tooltip is pending, so it stands still from the
        // moment one appears. Going straight from one tooltip to another does not restart the
        // wait.
        TooltipTime() = Time::Real();
        return;
    }
    if (Time::Real() <= TooltipTime() + tooltip_delay) return;
    const Vector2 size = TextSize(Gui::Skin().label, tooltip);
    const Vector2 mouse = Gui::CurrentEvent().mousePosition;
    // The text's bottom left corner sits at the pointer.
    Rect area{mouse.x, mouse.y - size.y, size.x, size.y};
    // Pixels become GUI units here, since the mouse position and the text size are compared with
    // it; the next line pushes the box left by what sticks out.
    const float screenRight = static_cast<float>(Screen::Width()) / Gui::Current().scale;
    area.x -= std::max(0.f, area.XMax() - screenRight);
    Gui::Box(SplitRect::Grow(area, 3), "", Gui::Skin().window);
    Gui::Label(area, tooltip);
}

GuiTextEditor* GetTextEditor() { return Gui::TextEditorOf(Gui::KeyboardControl()); }

GuiTextEditor* GetTextEditor(int controlID) { return Gui::TextEditorOf(controlID); }

GuiTextEditor* GetTextEditor(std::string_view name) {
    const std::string focused = Gui::NameOfFocusedControl();
    Gui::FocusControl(name);
    // Must be read before the old focus returns, because the lookup goes by the control that has
    // the keyboard.
    GuiTextEditor* editor = GetTextEditor();
    Gui::FocusControl(focused);
    return editor;
}

// The bar's style is measured with empty content; without a skin the current one is used.
float ScrollbarWidth(const GuiSkin* guiSkin) {
    return (guiSkin ? *guiSkin : Gui::Skin()).verticalScrollbar.CalcSize(GuiContent()).x;
}

float ScrollbarHeight(const GuiSkin* guiSkin) {
    return (guiSkin ? *guiSkin : Gui::Skin()).horizontalScrollbar.CalcSize(GuiContent()).y;
}

// Passes a null image on, which clears any picture left in the shared object by an earlier call.
GuiContent& Content(std::string text, std::string tooltip) {
    return Content(std::move(text), nullptr, std::move(tooltip));
}

GuiContent& Content(std::string text, std::shared_ptr<Texture> image, std::string tooltip) {
    GuiContent& content = SharedContent();
    content.text = std::move(text);
    content.image = std::move(image);
    content.tooltip = std::move(tooltip);
    return content;
}

GuiEvent& StoredEvent() {
    static GuiEvent stored;
    return stored;
}

void StoreState() { StoredEvent() = Gui::CurrentEvent(); }

Vector2 TextSize(const GuiStyle& style, std::string_view s, bool surround) {
    Vector2 size;
    if (s.empty()) {
        size = {0, style.CalcSize(Content("|")).y};
    } else if (surround) {
        // Dashes shield the outer blanks, and their own width is taken off again: if "--" measures
        // 8 and the framed text 38, the result is 30. The first size is stored before the shared
        // content is overwritten.
        const Vector2 framed = style.CalcSize(Content("-" + std::string(s) + "-"));
        size = {framed.x - style.CalcSize(Content("--")).x, framed.y};
    } else {
        size = style.CalcSize(Content(std::string(s)));
    }
    // Halves go to the even neighbour.
    return {std::nearbyint(size.x), std::nearbyint(size.y)};
}

std::shared_ptr<Texture> ColorTexture(Color color) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->SetPixel(0, 0, color);
    // The pixel is set on the texture's data first; this makes the change take effect for drawing.
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture> SetStyleBackground(GuiStyle& style, Color color) {
    return SetStyleBackground(style, ColorTexture(color));
}

// One texture serves every state, and it is handed back so that the caller can keep it.
std::shared_ptr<Texture> SetStyleBackground(GuiStyle& style, std::shared_ptr<Texture> background) {
    for (GuiStyleState* state : {&style.active, &style.focused, &style.hover, &style.normal, &style.onActive,
                                 &style.onFocused, &style.onHover, &style.onNormal}) {
        state->background = background;
    }
    return background;
}

}  // namespace Zelk::ToolKit::GuiHelper
