#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/gui/gui.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// A movable, resizable window of the immediate GUI for debug screens. Its toolbar and body come from callbacks;
/// dragging the corner handle down to almost nothing closes it. Its rectangle is in units of `GuiScaleFactor`.
class GuiWindow {
public:
    using Callback = std::function<void(GuiWindow&)>;

    static inline bool CenterOnShow = false;
    /// A resize that comes this close to it turns into a close.
    static inline Vector2 visibleWindowOffset{12, 12};
    static inline std::unique_ptr<GuiStyle> styleWindowResize;
    static inline GuiContent gcDrag{"//", "drag to resize"};
    /// The exponent of the scale; kept within -1 and 1.
    static inline float guiScaleFactor = 0;

    int id;
    std::string title = "window";
    Rect windowRect{0, 0, 96, 96};
    bool is_visible = false;
    bool modal = false;
    Callback BodyCallback;
    Callback ToolbarCallback;
    /// Whatever the owner keeps here.
    std::any object_data;
    /// A close gesture only sets `attemptToClose`; the owner closes.
    bool manualClose = false;
    bool mayClose = false;
    bool attemptToClose = false;
    Vector2 scrollPosition;
    Vector2 minWindowSize{96, 96};
    bool isResizing = false;
    bool isDragging = false;
    Rect resizeStart;
    float last_gui_scale = -1;
    Color GUI_backgroundColor{0, 0, 0, 0};
    Color GUI_color{0, 0, 0, 0};
    Color GUI_contentColor{0, 0, 0, 0};

    explicit GuiWindow(Callback bodyCallback = {}, Callback toolbarCallback = {});
    virtual ~GuiWindow() = default;

    /// Pixels to a unit: a fortieth of a centimetre at exponent 0.
    static float GuiScaleFactor();

    /// In every GUI pass.
    void Draw();
    void Show();
    void Hide() { is_visible = false; }
    void Center();

    virtual void DrawToolbar();
    virtual void DrawBody();

private:
    void DoWindow(int windowId);
    void ResizeWindow();
    void DragWindow();
};

}  // namespace Zelk::ToolKit
