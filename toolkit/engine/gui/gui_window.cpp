/*
 * Runs a debug window inside the immediate GUI. Each `Draw` sets the window's scale and colours,
 * hands `DoWindow` to the GUI as the window's content and then restores the look. `DoWindow`
 * handles resizing, toolbar, body and dragging, in that order. Gestures span several passes, so
 * their state lives in the members: `resizeStart` keeps the start of a resize or a drag, and
 * `mayClose` set in one pass dims the window in the next.
 */
#include "toolkit/engine/gui/gui_window.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "toolkit/engine/screen/screen_utilities.h"

namespace Zelk::ToolKit {
namespace {

/// A GUI unit at exponent 0, in centimetres.
constexpr float kUnitsPerCm = 40;

}  // namespace

// The id comes from the object's address, so it stays the same from pass to pass. A copied window
// would carry the id of its source.
GuiWindow::GuiWindow(Callback bodyCallback, Callback toolbarCallback)
    : id(static_cast<int>(std::hash<const void*>{}(this))),
      BodyCallback(std::move(bodyCallback)),
      ToolbarCallback(std::move(toolbarCallback)) {}

// Writes the clamped exponent back to the shared static. At 80 pixels per centimetre, exponent 0
// gives 2 pixels a unit, 1 gives 4 and -1 gives 1.
float GuiWindow::GuiScaleFactor() {
    guiScaleFactor = std::clamp(guiScaleFactor, -1.f, 1.f);
    return PlatformUtils::PixelsPerCm() / kUnitsPerCm * std::pow(2.f, guiScaleFactor);
}

void GuiWindow::Show() {
    if (!is_visible && CenterOnShow) Center();
    is_visible = true;
}

void GuiWindow::Center() {
    // The rectangle is in units of the last drawn scale; before the first draw that is -1 and the
    // current factor serves. A screen 1920 wide at scale 2 puts a window of 96 at x = 432.
    const float scale = last_gui_scale > 0 ? last_gui_scale : GuiScaleFactor();
    windowRect.x = (static_cast<float>(Screen::Width()) / scale - windowRect.width) * 0.5f;
    windowRect.y = (static_cast<float>(Screen::Height()) / scale - windowRect.height) * 0.5f;
}

void GuiWindow::Draw() {
    if (!is_visible) return;
    Gui::Look& look = Gui::Current();
    GUI_backgroundColor = look.backgroundColor;
    GUI_color = look.color;
    GUI_contentColor = look.contentColor;
    if (mayClose) {
        for (Color* color : {&look.backgroundColor, &look.color, &look.contentColor}) color->a *= 0.5f;
    }
    const float scale = GuiScaleFactor();
    if (scale != last_gui_scale) {
        if (last_gui_scale > 0) {
            // Keeps the size in pixels when the scale changes: 100 units at scale 2 become 50 at
            // scale 4, both 200 pixels.
            const float ratio = last_gui_scale / scale;
            windowRect = {windowRect.x * ratio, windowRect.y * ratio, windowRect.width * ratio,
                          windowRect.height * ratio};
        }
        last_gui_scale = scale;
    }
    const float savedScale = look.scale;
    look.scale = scale;
    Gui::Window(id, windowRect, [this](int windowId) { DoWindow(windowId); }, title, modal);
    look.scale = savedScale;
    look.backgroundColor = GUI_backgroundColor;
    look.color = GUI_color;
    look.contentColor = GUI_contentColor;
}

void GuiWindow::DrawToolbar() {
    if (!ToolbarCallback) return;
    GuiLayout::BeginHorizontal();
    ToolbarCallback(*this);
    GuiLayout::EndHorizontal();
}

void GuiWindow::DrawBody() {
    if (!BodyCallback) return;
    scrollPosition = GuiLayout::BeginScrollView(scrollPosition, true, true);
    BodyCallback(*this);
    GuiLayout::EndScrollView();
}

// The body's own controls take their events before a move can start.
void GuiWindow::DoWindow(int) {
    // Comes first so that a press on the handle sets `isResizing`, which keeps `DragWindow` from
    // acting on it.
    ResizeWindow();
    DrawToolbar();
    DrawBody();
    DragWindow();
}

void GuiWindow::ResizeWindow() {
    // Made on first use from the skin's button style and shared by all windows; a style set
    // beforehand is kept.
    if (!styleWindowResize) styleWindowResize = std::make_unique<GuiStyle>(Gui::Skin().button);
    const GuiStyle& style = *styleWindowResize;
    // Both flags are worked out anew in each pass, so an owner with `manualClose` has to read
    // `attemptToClose` before the next one.
    mayClose = false;
    attemptToClose = false;
    GuiEvent& event = Gui::CurrentEvent();
    const Vector2 pointer = event.mousePosition;
    const float h = style.CalcHeight(gcDrag, 100);

    if (isResizing) {
        // Not limited to the minimum, since the close gesture has to get below it. A 96 by 96
        // window grabbed at (90, 90) and pulled to (10, 10) gives (16, 16), about 5.7 from the
        // default `visibleWindowOffset`.
        const Vector2 size{resizeStart.width + (pointer.x - resizeStart.x),
                           resizeStart.height + (pointer.y - resizeStart.y)};
        mayClose = Vector2::Distance(size, visibleWindowOffset) <= h;
        // The button is polled too, so that a release whose event does not arrive here still ends
        // the resize.
        if (event.type != GuiEventType::MouseUp && Input::GetMouseButton(0)) {
            windowRect.width = std::max(minWindowSize.x, size.x);
            windowRect.height = std::max(minWindowSize.y, size.y);
        } else {
            isResizing = false;
            if (mayClose) {
                attemptToClose = true;
                if (!manualClose) {
                    Hide();
                    // The next `Show` brings the window back at its size from before the gesture.
                    windowRect.width = resizeStart.width;
                    windowRect.height = resizeStart.height;
                }
            }
        }
    }
    const Rect handle{windowRect.width - h - style.margin.right, windowRect.height - h - style.margin.bottom,
                      h + style.margin.right, h + style.margin.bottom};
    if (!isResizing && event.type == GuiEventType::MouseDown && handle.Contains(pointer)) {
        isResizing = true;
        resizeStart = {pointer.x, pointer.y, windowRect.width, windowRect.height};
    }
    Gui::Look& look = Gui::Current();
    const Color background = look.backgroundColor;
    // Hides the button's background so that the handle shows as its text; the colour is put back
    // after the button.
    look.backgroundColor = Color{0, 0, 0, 0};
    Gui::Button({windowRect.width - h, windowRect.height - h, h, h}, gcDrag, style);
    look.backgroundColor = background;
}

void GuiWindow::DragWindow() {
    if (isResizing) return;
    GuiEvent& event = Gui::CurrentEvent();
    const Vector2 pointer = event.mousePosition;
    if (isDragging) {
        if (event.type != GuiEventType::MouseUp && Input::GetMouseButton(0)) {
            // The pointer is in the window's own coordinates, which move with it.
            windowRect.x += pointer.x - resizeStart.x;
            // If the pointer was pressed at 10 and now reads 15, the window moves by 5 and the
            // pointer reads 10 again, so each step adds only the new movement.
            windowRect.y += pointer.y - resizeStart.y;
        } else {
            isDragging = false;
        }
    } else if (event.type == GuiEventType::MouseDown &&
               Rect{0, 0, windowRect.width, windowRect.height}.Contains(pointer)) {
        isDragging = true;
        resizeStart = {pointer.x, pointer.y, windowRect.x, windowRect.y};
        event.Use();
    }
}

}  // namespace Zelk::ToolKit
