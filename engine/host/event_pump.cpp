/*
 * Drains SDL's event queue and turns each event it knows into a call on InputFeed, Application or
 * Window. PumpEvents passes events one at a time to OnEvent, which translates keys, buttons and
 * positions through the small helpers above it and leaves window events to OnWindowEvent. Nothing
 * is stored here, and event types without a case are dropped. Positions go through
 * Window::ToScreen, so input arrives in the coordinates of the drawn picture, with y counted from
 * the bottom.
 */
#include "engine/host/event_pump.h"

#include <SDL.h>

#include "engine/host/window.h"
#include "engine/input/feed.h"
#include "engine/scene/frame.h"

namespace Engine::Host {
namespace {

Key KeyOf(SDL_Keycode code) {
    constexpr std::pair<SDL_Keycode, Key> kNamed[] = {
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_SPACE, Key::Space},
        {SDLK_TAB, Key::Tab},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_DELETE, Key::Delete},
        {SDLK_LEFT, Key::LeftArrow},
        {SDLK_RIGHT, Key::RightArrow},
        {SDLK_UP, Key::UpArrow},
        {SDLK_DOWN, Key::DownArrow},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},
        {SDLK_LCTRL, Key::Control},
        {SDLK_RCTRL, Key::Control},
        {SDLK_LALT, Key::Alt},
        {SDLK_RALT, Key::Alt},
    };
    // Relies on Key listing its letters, and likewise its digits, in unbroken order: SDLK_c lies 2
    // after SDLK_a, so it becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + code - SDLK_0);
    const auto* named = std::ranges::find(kNamed, code, &std::pair<SDL_Keycode, Key>::first);
    return named == std::end(kNamed) ? Key::Other : named->second;
}

int ButtonOf(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return kLeftButton;
    // Extra buttons, such as the side ones, all become kMouseButtonCount, so a caller must expect
    // that value too.
    return button == SDL_BUTTON_RIGHT ? kRightButton : button == SDL_BUTTON_MIDDLE ? kMiddleButton : kMouseButtonCount;
}

Vector2 PointOf(int x, int y) { return Window::ToScreen({static_cast<float>(x), static_cast<float>(y)}); }

/// A touch screen that does not measure pressure reports its fingers at 0 or at 1 throughout.
float PressureOf(const SDL_TouchFingerEvent& finger) {
    // Exactly 0 or 1 becomes -1, meaning not measured, while 0.5 passes unchanged.
    return finger.pressure > 0 && finger.pressure < 1 ? finger.pressure : -1;
}

Vector2 PointOf(const SDL_TouchFingerEvent& finger) {
    // SDL gives fingers as fractions of the window, but the mouse in window units. Scaling by the
    // size brings both to the same units: 0.25 across a window 800 wide is 200.
    const Vector2Int size = Window::Size();
    return Window::ToScreen({finger.x * static_cast<float>(size.x), finger.y * static_cast<float>(size.y)});
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: return Application::SetPaused(false);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
        // Once the focus is gone, releases of held keys may go to another window, so input is
        // cancelled before the application hears of the loss.
        case SDL_WINDOWEVENT_FOCUS_LOST: InputFeed::CancelAll(); return Application::SetFocused(false);
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return Application::Quit();
        case SDL_WINDOWEVENT: return OnWindowEvent(event.window);
        case SDL_FINGERDOWN:
            return InputFeed::TouchDown(event.tfinger.fingerId, PointOf(event.tfinger), PressureOf(event.tfinger));
        case SDL_FINGERMOTION:
            return InputFeed::TouchMove(event.tfinger.fingerId, PointOf(event.tfinger), PressureOf(event.tfinger));
        case SDL_FINGERUP: return InputFeed::TouchUp(event.tfinger.fingerId, PointOf(event.tfinger));
        case SDL_MOUSEMOTION: return InputFeed::MouseMove(PointOf(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
            return InputFeed::MouseDown(ButtonOf(event.button.button), PointOf(event.button.x, event.button.y));
        case SDL_MOUSEBUTTONUP:
            return InputFeed::MouseUp(ButtonOf(event.button.button), PointOf(event.button.x, event.button.y));
        case SDL_MOUSEWHEEL: return InputFeed::Wheel({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_TEXTINPUT: return InputFeed::TypeText(event.text.text);
        case SDL_KEYUP: return InputFeed::KeyUp(KeyOf(event.key.keysym.sym));
        case SDL_KEYDOWN:
            // A held key counts as one press; without this, holding F11 would also keep switching
            // full screen on and off.
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_F11) return Window::SetFullscreen(!Window::IsFullscreen());
            return InputFeed::KeyDown(KeyOf(event.key.keysym.sym));
    }
}

}  // namespace

void PumpEvents() {
    // Until the first picture takes the window over, it is being made on another thread, and its events wait.
    if (!Window::IsOpen()) return;
    // Runs until the queue is empty, so everything that has arrived is handed over before the main
    // loop's next step.
    for (SDL_Event event; SDL_PollEvent(&event);) OnEvent(event);
}

}  // namespace Engine::Host
