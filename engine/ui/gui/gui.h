#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/gui/style.h"

namespace Engine {

/// The first pass of a frame has the type of the input that it carries, or `Layout` if there is none.
enum class GuiEventType { Layout, Repaint, MouseDown, MouseUp, MouseDrag, ScrollWheel, Used };

struct GuiEvent {
    GuiEventType type = GuiEventType::Layout;
    /// In the coordinates of the window or scroll view that is open.
    Vector2 mousePosition;
    float scroll = 0;

    /// Hides it from the controls that follow.
    void Use() { type = GuiEventType::Used; }
};

/// What a text field remembers.
struct GuiTextEditor {
    std::string text;
    /// In bytes.
    std::size_t cursorIndex = 0;
};

/// The immediate GUI, for `Behaviour::OnGui`: debug windows and veils. Its origin is the top left and y runs down.
namespace Gui {

/// These are set back at the start of each pass.
struct Look {
    Color color = Color::White();
    Color backgroundColor = Color::White();
    Color contentColor = Color::White();
    bool enabled = true;
    /// Pixels to a unit.
    float scale = 1;
};
Look& Current();
GuiSkin& Skin();
GuiEvent& CurrentEvent();
/// That of the control under the pointer, once it has been drawn in this pass.
const std::string& Tooltip();
/// From pixels with their origin at the top left.
Vector2 ScreenToGuiPoint(Vector2 point);

void DrawTexture(Rect area, Texture& texture);
void Label(Rect area, const GuiContent& content, const GuiStyle& style = Skin().label);
inline void Box(Rect area, const GuiContent& content, const GuiStyle& style = Skin().box) {
    Label(area, content, style);
}
/// True when a press on it is released on it.
bool Button(Rect area, const GuiContent& content, const GuiStyle& style = Skin().button);
bool Toggle(Rect area, bool on, const GuiContent& content, const GuiStyle& style = Skin().toggle);
float HorizontalSlider(Rect area, float value, float left, float right);
std::string TextField(Rect area, std::string text);

/// What lies between the two calls is clipped to `area` and placed within `content`. Gives the new scroll position.
Vector2 BeginScrollView(Rect area, Vector2 scroll, Rect content, bool alwaysHorizontal = false,
                        bool alwaysVertical = false);
void EndScrollView();

/// Draws the frame and title and calls `body` with the id, in the window's own coordinates and inside an automatic
/// layout. A press on it reaches nothing drawn later; while a modal one shows, nothing else gets input.
Rect Window(int id, Rect area, const std::function<void(int)>& body, const GuiContent& title, bool modal = false);

/// The id of the text field that has the keyboard; 0 for none.
int KeyboardControl();
/// Null if that control is no text field.
GuiTextEditor* TextEditorOf(int controlId);
void SetNextControlName(std::string name);
/// An unknown or empty name takes the keyboard from all.
void FocusControl(std::string_view name);
std::string NameOfFocusedControl();

std::string Clipboard();
void SetClipboard(const std::string& text);

/// The frame's step: exactly two passes over every running behaviour.
void RunPasses();

}  // namespace Gui

struct GuiLayoutOptions {
    /// Whether it takes the whole width of a column. In a row every control has its own width.
    bool expandWidth = true;
    /// Whether it takes the height that is left.
    bool expandHeight = false;
};

/// The same controls, placed one below the other, or side by side between `BeginHorizontal` and `EndHorizontal`.
namespace GuiLayout {

/// The place of the next control.
Rect Next(const GuiContent& content, const GuiStyle& style, GuiLayoutOptions options = {});

void BeginArea(Rect area);
void EndArea();
void BeginHorizontal();
void EndHorizontal();
/// Takes the room that is left.
Vector2 BeginScrollView(Vector2 scroll, bool alwaysHorizontal = false, bool alwaysVertical = false);
void EndScrollView();

void Label(const GuiContent& content, const GuiStyle& style = Gui::Skin().label, GuiLayoutOptions options = {});
bool Button(const GuiContent& content, const GuiStyle& style = Gui::Skin().button, GuiLayoutOptions options = {});
bool Toggle(bool on, const GuiContent& content, const GuiStyle& style = Gui::Skin().toggle,
            GuiLayoutOptions options = {});
float HorizontalSlider(float value, float left, float right);
std::string TextField(std::string text);

}  // namespace GuiLayout
}  // namespace Engine
