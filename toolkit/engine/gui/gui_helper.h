#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/ui/gui/gui.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Grids, tooltips, text measures, focused text editors and one-colour backgrounds for debug screens.
namespace GuiHelper {

/// Called for each visible cell with its rectangle in the grid, its column and its row.
using CellCallback = std::function<void(Rect cell, int column, int row)>;

/// `cell` holds the gaps (x, y) and the size (width, height). A negative count is one column or row that fills the
/// view. Gives the new scroll position.
Vector2 GridView(Rect rect, Vector2 scroll, Rect cell, int nX, int nY, bool showH, bool showV,
                 const CellCallback& callback);
/// The scroll position that brings cell (x, y) into view; the same one for a negative x or y.
Vector2 GridViewGoTo(Rect rect, Vector2 scroll, Rect cell, int x, int y);
/// Draws the pending tooltip above the pointer once it has waited `tooltip_delay` seconds.
void DisplayTooltip(float tooltip_delay);

/// That of the control that has the keyboard, or none.
GuiTextEditor* GetTextEditor();
GuiTextEditor* GetTextEditor(int controlID);
/// Focuses the named control for a moment to reach its editor.
GuiTextEditor* GetTextEditor(std::string_view name);

float ScrollbarWidth(const GuiSkin* guiSkin = nullptr);
float ScrollbarHeight(const GuiSkin* guiSkin = nullptr);

/// One shared object, valid until the next of these calls or a measure.
GuiContent& Content(std::string text, std::string tooltip = {});
GuiContent& Content(std::string text, std::shared_ptr<Texture> image, std::string tooltip = {});

/// A copy of the current event.
GuiEvent& StoredEvent();
void StoreState();

/// Whole units; with `surround` leading and trailing blanks count.
Vector2 TextSize(const GuiStyle& style, std::string_view s, bool surround = false);
inline float TextWidth(const GuiStyle& style, std::string_view s, bool surround = false) {
    return TextSize(style, s, surround).x;
}
inline float TextHeight(const GuiStyle& style, std::string_view s) { return TextSize(style, s).y; }

std::shared_ptr<Texture> ColorTexture(Color color);
std::shared_ptr<Texture> SetStyleBackground(GuiStyle& style, Color color);
/// For all eight states of the style.
std::shared_ptr<Texture> SetStyleBackground(GuiStyle& style, std::shared_ptr<Texture> background);

}  // namespace GuiHelper
}  // namespace Zelk::ToolKit
