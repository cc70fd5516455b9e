/*
 * Runs an immediate GUI by calling OnGui on the running behaviours twice a frame, first with the
 * input event and then to draw. Controls are numbered in the order of their calls, and GuiState
 * keeps presses, focus, text cursors and scroll sizes under those numbers, so both passes must
 * make the same calls in the same order. A stack of regions turns local coordinates into screen
 * ones and clips them; a stack of groups places the controls of the automatic layout. Begin and
 * End calls must pair up, since both work on the top of a stack.
 */
#include "engine/ui/gui/gui.h"

#include <SDL_clipboard.h>

#include "engine/base/immortal.h"
#include "engine/host/window.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/behaviour.h"

namespace Engine {
namespace {

constexpr float kUnitsPerWheelNotch = 40;
constexpr float kThumbLength = 14;
constexpr float kSliderWidth = 90;
// Size of a window's block of numbers: the controls of window 3 start at 400001. With ids taken
// modulo 20000 the highest block starts at 2000000000, which still fits an int.
constexpr int kControlsPerWindow = 100000;

/// A window or scroll view that is open, in units from the screen's top left.
struct Region {
    // Where local (0, 0) lies on the screen; scrolling moves it, but not the clip.
    Vector2 origin;
    std::optional<Rect> clip;
};

/// A column or row of the automatic layout.
struct Group {
    Rect area;
    bool isRow = false;
    Vector2 used;
    int scrollView = 0;
};

/// What lasts for one pass.
struct Pass {
    Gui::Look look;
    GuiEvent event;
    std::string tooltip;
    std::string nextName;
    // The first region is the whole screen and is never popped, so back() is always valid.
    std::vector<Region> regions{1};
    std::vector<Group> groups;
    int lastControl = 0;
    bool sawModal = false;
    bool insideModal = false;
};

struct GuiState {
    Pass pass;
    Vector2 pointer;  // pixels from the top left
    // 0 means none, as numbering starts at 1.
    int hotControl = 0;
    int keyboardControl = 0;
    bool modalShowing = false;
    std::string clipboard;
    std::map<int, GuiTextEditor> editors;
    std::map<std::string, int, std::less<>> names;
    /// What each automatic scroll view held in the last pass.
    std::map<int, Vector2> contentSizes;
};

GuiState& State() {
    static Immortal<GuiState> state;
    return *state;
}

Pass& ThePass() { return State().pass; }

bool IsDrawing() { return ThePass().event.type == GuiEventType::Repaint && Draw::IsActive(); }

/// The screen pixels, from the bottom left, of an area in units from the top left.
Rect ToPixels(Rect area) {
    const float scale = ThePass().look.scale;
    // Flips y: at scale 2 on a screen 600 high, an area at y 10 with height 20 ends at 30 units,
    // so its bottom is at 600 - 60 = 540.
    return {area.x * scale, Screen::Size().y - area.YMax() * scale, area.width * scale, area.height * scale};
}

Rect ToAbsolute(Rect area) { return {area.Position() + ThePass().regions.back().origin, area.Size()}; }

void ApplyClip() {
    if (!IsDrawing()) return;
    const std::optional<Rect> clip = ThePass().regions.back().clip;
    if (!clip) return Draw::SetClip(std::nullopt);
    const Rect pixels = ToPixels(*clip);
    Draw::SetClip(RectInt{Math::RoundToInt(pixels.x), Math::RoundToInt(pixels.y), Math::RoundToInt(pixels.width),
                          Math::RoundToInt(pixels.height)});
}

void OpenRegion(Rect area, Vector2 scroll) {
    // Worked out before the push, while the enclosing region is still on top.
    const Rect absolute = ToAbsolute(area);
    const std::optional<Rect> outer = ThePass().regions.back().clip;
    ThePass().regions.push_back(
        {absolute.Position() - scroll, outer ? Rect::Intersection(*outer, absolute) : absolute});
    ApplyClip();
}

void CloseRegion() {
    if (ThePass().regions.size() > 1) ThePass().regions.pop_back();
    ApplyClip();
}

bool IsUnderPointer(Rect area) {
    const Pass& pass = ThePass();
    // modalShowing comes from the pass before, so controls called ahead of the modal window are
    // shut out too.
    if (!pass.look.enabled || (State().modalShowing && !pass.insideModal)) return false;
    const Vector2 point = State().pointer / pass.look.scale;
    const std::optional<Rect> clip = pass.regions.back().clip;
    return ToAbsolute(area).Contains(point) && (!clip || clip->Contains(point));
}

int NewControl() {
    const int id = ++ThePass().lastControl;
    // The name goes to the first control numbered after it was set. Labels take no number and
    // leave it waiting.
    if (!ThePass().nextName.empty()) State().names[std::exchange(ThePass().nextName, {})] = id;
    return id;
}

enum class Press { None, Held, Clicked };

/// Lets a control take a press and keep it until the release.
Press TrackPress(int id, Rect area) {
    GuiEvent& event = ThePass().event;
    // Using the event below keeps a press from controls called later, so where two overlap the
    // first called wins.
    if (event.type == GuiEventType::MouseDown && IsUnderPointer(area)) State().hotControl = id;
    if (State().hotControl != id) return Press::None;
    // Decided before Use() wipes the event type. A release outside the area gives Held, not
    // Clicked.
    const bool clicked = event.type == GuiEventType::MouseUp && IsUnderPointer(area);
    // Layout and Repaint must stay as they are: IsDrawing looks for Repaint, so using it up would
    // stop the drawing of everything after.
    if (event.type != GuiEventType::Layout && event.type != GuiEventType::Repaint) event.Use();
    return clicked ? Press::Clicked : Press::Held;
}

void DrawControl(Rect area, const GuiContent& content, const GuiStyle& style, const GuiStyleState& state) {
    if (!content.tooltip.empty() && IsUnderPointer(area)) ThePass().tooltip = content.tooltip;
    if (!IsDrawing()) return;
    const Gui::Look& look = ThePass().look;
    const Color tint = look.enabled ? look.color : look.color.WithAlpha(look.color.a / 2);
    Rect pixels = ToPixels(ToAbsolute(area));
    if (const auto& background = state.background ? state.background : style.normal.background) {
        Draw::Quad(pixels, tint * look.backgroundColor, background.get());
    }
    if (content.image) {
        const Vector2 size = content.image->Size() * look.scale;
        Draw::Quad({{pixels.x + style.padding.left * look.scale, pixels.Center().y - size.y / 2}, size},
                   tint * look.contentColor, content.image.get());
        // The text layout adds the left padding again: at scale 1 with padding 6 and an image 16
        // wide, the image spans 6 to 22 and the text starts at 16 + 6 = 22.
        pixels.SetXMin(pixels.x + size.x);
    }
    if (content.text.empty()) return;
    style.LayOut(content, {{}, pixels.Size() / look.scale})
        .Draw(Matrix4x4::TRS(pixels.Position(), {}, Vector3::One() * look.scale),
              tint * look.contentColor * state.textColor);
}

/// A track with a thumb along axis 0 or 1. Takes and gives the thumb's place in 0..1.
float Bar(Rect area, int axis, float place, float thumbLength, const GuiStyle& style) {
    // At least 14 long, but no longer than the track, so travel cannot go negative.
    thumbLength = std::min(std::max(thumbLength, kThumbLength), area.Size()[axis]);
    const float travel = area.Size()[axis] - thumbLength;
    // NewControl runs whatever travel is, which keeps the numbering steady; the test of travel
    // guards the division.
    if (TrackPress(NewControl(), area) != Press::None && travel > 0) {
        // Centres the thumb on the pointer: on a track of 90 with a thumb of 14, travel is 76, and
        // a pointer 45 along gives (45 - 7) / 76 = 0.5.
        place =
            Math::Clamp01((Gui::CurrentEvent().mousePosition[axis] - area.Position()[axis] - thumbLength / 2) / travel);
    }
    Vector2 position = area.Position(), size = area.Size();
    position[axis] += travel * place;
    size[axis] = thumbLength;
    Gui::Label(area, {}, style);
    Gui::Label({position, size}, {}, Gui::Skin().thumb);
    return place;
}

void Insert(GuiTextEditor& editor, std::string_view typed) {
    // The cursor counts bytes and must not lie past the end, or std::string::insert throws.
    editor.text.insert(editor.cursorIndex, typed);
    editor.cursorIndex += typed.size();
}

void DeleteBackwards(GuiTextEditor& editor) {
    // A character is its first byte and the continuation bytes after it.
    for (bool continues = true; continues && editor.cursorIndex > 0;) {
        continues = (editor.text[--editor.cursorIndex] & 0xC0) == 0x80;
        editor.text.erase(editor.cursorIndex, 1);
    }
}

// Gives one event, the first that applies: a frame with both a press and a wheel turn reports the
// press alone.
GuiEvent InputEvent(bool pointerMoved) {
    if (Input::GetMouseButtonDown(0)) return {GuiEventType::MouseDown};
    if (Input::GetMouseButtonUp(0)) return {GuiEventType::MouseUp};
    if (Input::GetMouseButton(0) && pointerMoved) return {GuiEventType::MouseDrag};
    if (const float notches = Input::MouseScrollDelta().y; notches != 0)
        return {GuiEventType::ScrollWheel, {}, -notches};
    return {};
}

void RunPass(GuiEvent event) {
    Pass& pass = ThePass();
    pass.look = {};
    pass.event = event;
    pass.tooltip.clear();
    pass.regions.resize(1);
    pass.groups.clear();
    pass.lastControl = 0;
    pass.sawModal = pass.insideModal = false;
    const Draw::Scope scope(nullptr);
    // The look is not set back between behaviours, so a change lasts for those called later in the
    // pass.
    ForEachRunningBehaviour(&Behaviour::OnGui);
    State().modalShowing = pass.sawModal;
}

/// Outside any area, controls are laid out over the whole screen.
Group& CurrentGroup() {
    if (ThePass().groups.empty()) ThePass().groups.push_back({{{}, Screen::Size() / ThePass().look.scale}});
    return ThePass().groups.back();
}

Rect RoomLeft(const Group& group) {
    const Vector2 taken = group.isRow ? Vector2(group.used.x, 0) : Vector2(0, group.used.y);
    return {group.area.Position() + taken, Vector2::Max({}, group.area.Size() - taken)};
}

void Take(Group& group, Vector2 size) {
    // Taking (80, 10) with (50, 20) already used gives (130, 20) in a row and (80, 30) in a
    // column.
    group.used = group.isRow ? Vector2(group.used.x + size.x, std::max(group.used.y, size.y))
                             : Vector2(std::max(group.used.x, size.x), group.used.y + size.y);
}

Group CloseGroup() {
    // Copied, since the pop destroys the original. CurrentGroup adds a group if there is none, so
    // the pop has one to remove.
    const Group group = CurrentGroup();
    ThePass().groups.pop_back();
    return group;
}

}  // namespace

Gui::Look& Gui::Current() { return ThePass().look; }

GuiSkin& Gui::Skin() {
    static Immortal<GuiSkin> skin;
    return *skin;
}

GuiEvent& Gui::CurrentEvent() {
    // Worked out at each call, because opening a region or changing the scale moves the local
    // coordinates.
    ThePass().event.mousePosition = ScreenToGuiPoint(State().pointer);
    return ThePass().event;
}

const std::string& Gui::Tooltip() { return ThePass().tooltip; }

Vector2 Gui::ScreenToGuiPoint(Vector2 point) { return point / ThePass().look.scale - ThePass().regions.back().origin; }

void Gui::DrawTexture(Rect area, Texture& texture) {
    if (IsDrawing()) Draw::Quad(ToPixels(ToAbsolute(area)), Current().color, &texture);
}

void Gui::Label(Rect area, const GuiContent& content, const GuiStyle& style) {
    DrawControl(area, content, style, style.normal);
}

bool Gui::Button(Rect area, const GuiContent& content, const GuiStyle& style) {
    // A toggle that is off returns true exactly when it is clicked.
    return Toggle(area, false, content, style);
}

bool Gui::Toggle(Rect area, bool on, const GuiContent& content, const GuiStyle& style) {
    const Press press = TrackPress(NewControl(), area);
    const bool held = press == Press::Held;
    DrawControl(area, content, style,
                on ? (held ? style.onActive : style.onNormal) : (held ? style.active : style.normal));
    // A click flips the value. It arrives in the input pass, so a caller that stores the result
    // has the new state drawn in the same frame.
    return on != (press == Press::Clicked);
}

float Gui::HorizontalSlider(Rect area, float value, float left, float right) {
    const float before = Math::InverseLerp(left, right, value);
    const float after = Bar(area, 0, before, 0, Skin().slider);
    // An untouched slider gives back its value exactly, without rounding from the way through
    // 0..1.
    return after == before ? value : Math::Lerp(left, right, after);
}

std::string Gui::TextField(Rect area, std::string text) {
    const int id = NewControl();
    if (TrackPress(id, area) != Press::None) State().keyboardControl = id;
    GuiTextEditor& editor = State().editors[id];
    // The caller must store the returned text: passing the old one again overwrites what was typed
    // and puts the cursor at the end.
    if (editor.text != text) editor = {text, text.size()};
    const bool focused = State().keyboardControl == id;
    // Typed text belongs to the whole frame, so only the input pass takes it in; otherwise it
    // would go in twice.
    if (focused && ThePass().event.type != GuiEventType::Repaint) {
        Insert(editor, Input::TypedText());
        if (Input::GetKeyDown(Key::Backspace)) DeleteBackwards(editor);
    }
    const GuiStyle& style = Skin().textField;
    DrawControl(area, focused ? std::string(editor.text).insert(editor.cursorIndex, "|") : editor.text, style,
                focused ? style.focused : style.normal);
    return editor.text;
}

Vector2 Gui::BeginScrollView(Rect area, Vector2 scroll, Rect content, bool alwaysHorizontal, bool alwaysVertical) {
    const Vector2 bars(alwaysVertical || content.height > area.height ? Skin().verticalScrollbar.fixedWidth : 0,
                       alwaysHorizontal || content.width > area.width ? Skin().horizontalScrollbar.fixedHeight : 0);
    const Rect view(area.Position(), area.Size() - bars);
    const Vector2 range = Vector2::Max({}, content.Size() - view.Size());
    if (ThePass().event.type == GuiEventType::ScrollWheel && IsUnderPointer(area)) {
        scroll.y += ThePass().event.scroll * kUnitsPerWheelNotch;
        ThePass().event.Use();
    }
    scroll = Vector2::Min(Vector2::Max({}, scroll), range);

    const Rect tracks[] = {{view.x, view.YMax(), view.width, bars.y}, {view.XMax(), view.y, bars.x, view.height}};
    // Bar is called for a hidden bar too, so that later controls keep their numbers when one
    // appears.
    for (const int axis : {0, 1}) {
        const float length = view.Size()[axis], before = Math::InverseLerp(0, range[axis], scroll[axis]);
        // The thumb shows the visible share: a view of 100 with 300 more to scroll gives 100 * 100
        // / 400 = 25. The max avoids dividing by zero in an empty view.
        const float after = Bar(tracks[axis], axis, before, length * length / std::max(1.f, length + range[axis]),
                                axis == 0 ? Skin().horizontalScrollbar : Skin().verticalScrollbar);
        if (after != before) scroll[axis] = after * range[axis];
    }
    OpenRegion(view, scroll + content.Position());
    return scroll;
}

void Gui::EndScrollView() { CloseRegion(); }

Rect Gui::Window(int id, Rect area, const std::function<void(int)>& body, const GuiContent& title, bool modal) {
    Pass& pass = ThePass();
    const bool wasInsideModal = std::exchange(pass.insideModal, pass.insideModal || modal);
    pass.sawModal |= modal;
    // Its controls are numbered apart, so that showing another window does not take a press from them.
    const int outerControl = std::exchange(pass.lastControl, (std::abs(id % 20000) + 1) * kControlsPerWindow);

    const GuiStyle& style = Skin().window;
    const GuiEdges& padding = style.padding;
    GuiStyle frame = style;
    // With its padding kept, the top edge that holds the body clear of the title would push the
    // title down as well.
    frame.padding = {};
    Label(area, title, frame);
    OpenRegion(area, {});
    // In the window's own coordinates: a window of 300 by 200 with the default padding gives (6,
    // 22) to (294, 194).
    GuiLayout::BeginArea(
        Rect::MinMax(padding.left, padding.top, area.width - padding.right, area.height - padding.bottom));
    body(id);
    GuiLayout::EndArea();
    CloseRegion();

    // Comes after the body, so its controls get the press first, and before insideModal is put
    // back, or a modal window's own frame would not count as under the pointer.
    if (pass.event.type == GuiEventType::MouseDown && IsUnderPointer(area)) pass.event.Use();
    pass.lastControl = outerControl;
    pass.insideModal = wasInsideModal;
    return area;
}

int Gui::KeyboardControl() { return State().keyboardControl; }

GuiTextEditor* Gui::TextEditorOf(int controlId) {
    const auto found = State().editors.find(controlId);
    return found == State().editors.end() ? nullptr : &found->second;
}

void Gui::SetNextControlName(std::string name) { ThePass().nextName = std::move(name); }

void Gui::FocusControl(std::string_view name) {
    const auto found = State().names.find(name);
    State().keyboardControl = found == State().names.end() ? 0 : found->second;
}

std::string Gui::NameOfFocusedControl() {
    for (const auto& [name, id] : State().names) {
        if (id == State().keyboardControl) return name;
    }
    return {};
}

std::string Gui::Clipboard() {
    if (!Engine::Window::IsOpen()) return State().clipboard;
    // SDL hands over the text, which must be freed with SDL_free; the returned string is built
    // before that happens.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Gui::SetClipboard(const std::string& text) {
    State().clipboard = text;
    if (Engine::Window::IsOpen()) SDL_SetClipboardText(text.c_str());
}

void Gui::RunPasses() {
    const Vector2 position = Input::TouchCount() > 0 ? Input::MousePosition().XY() : Input::HoverPosition();
    const Vector2 pointer(position.x, Screen::Size().y - position.y);
    const bool moved = std::exchange(State().pointer, pointer) != pointer;
    RunPass(InputEvent(moved));
    // Stands between the passes: the release has reached the control by now, and the control is
    // drawn as no longer held. It also ends a press whose control has gone.
    if (!Input::GetMouseButton(0)) State().hotControl = 0;
    RunPass({GuiEventType::Repaint});
}

Rect GuiLayout::Next(const GuiContent& content, const GuiStyle& style, GuiLayoutOptions options) {
    Group& group = CurrentGroup();
    const Rect room = RoomLeft(group);
    const GuiEdges& margin = style.margin;
    const Vector2 margins(margin.left + margin.right, margin.top + margin.bottom);
    Vector2 size = style.CalcSize(content);
    if (!group.isRow && options.expandWidth) {
        size.x = style.wordWrap ? room.width - margins.x : std::max(size.x, room.width - margins.x);
        // Measured again, as wrapping to this width can change the number of lines.
        size.y = style.CalcHeight(content, size.x);
    }
    if (options.expandHeight) size.y = std::max(size.y, room.height - margins.y);
    Take(group, size + margins);
    return {room.Position() + Vector2(margin.left, margin.top), size};
}

void GuiLayout::BeginArea(Rect area) { ThePass().groups.push_back({area}); }
void GuiLayout::EndArea() { CloseGroup(); }

void GuiLayout::BeginHorizontal() {
    // The row takes nothing from the enclosing group yet, as its height is known only in
    // EndHorizontal.
    const Rect room = RoomLeft(CurrentGroup());
    ThePass().groups.push_back({room, true});
}

void GuiLayout::EndHorizontal() {
    const Vector2 used = CloseGroup().used;
    Take(CurrentGroup(), used);
}

Vector2 GuiLayout::BeginScrollView(Vector2 scroll, bool alwaysHorizontal, bool alwaysVertical) {
    const Rect room = RoomLeft(CurrentGroup());
    Take(CurrentGroup(), room.Size());
    const int id = NewControl();
    // The content size is that of the last pass, zero at first, so a new view starts unscrolled
    // and can scroll once it has been measured.
    scroll = Gui::BeginScrollView(room, scroll, {{}, State().contentSizes[id]}, alwaysHorizontal, alwaysVertical);
    const Vector2 bars(Gui::Skin().verticalScrollbar.fixedWidth, Gui::Skin().horizontalScrollbar.fixedHeight);
    // Room for both bars stays free even when they are hidden, so the layout does not shift as
    // they appear.
    ThePass().groups.push_back({.area = {{}, room.Size() - bars}, .scrollView = id});
    return scroll;
}

void GuiLayout::EndScrollView() {
    const Group group = CloseGroup();
    State().contentSizes[group.scrollView] = group.used;
    Gui::EndScrollView();
}

void GuiLayout::Label(const GuiContent& content, const GuiStyle& style, GuiLayoutOptions options) {
    Gui::Label(Next(content, style, options), content, style);
}

bool GuiLayout::Button(const GuiContent& content, const GuiStyle& style, GuiLayoutOptions options) {
    return Gui::Button(Next(content, style, options), content, style);
}

bool GuiLayout::Toggle(bool on, const GuiContent& content, const GuiStyle& style, GuiLayoutOptions options) {
    return Gui::Toggle(Next(content, style, options), on, content, style);
}

float GuiLayout::HorizontalSlider(float value, float left, float right) {
    GuiStyle style = Gui::Skin().slider;
    // Counts in a row; in a column it is the least width, as Next stretches the control.
    style.fixedWidth = kSliderWidth;
    return Gui::HorizontalSlider(Next({}, style), value, left, right);
}

std::string GuiLayout::TextField(std::string text) {
    // Measured with the cursor mark, so that the field does not widen when focused, and before the
    // text is moved away.
    const Rect area = Next(text + "|", Gui::Skin().textField);
    return Gui::TextField(area, std::move(text));
}

}  // namespace Engine
