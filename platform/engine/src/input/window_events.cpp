/*
 * Drains SDL's event queue and passes mouse, touch, key and text events to DesktopInput in
 * drawable pixels, with y still pointing down. Window events update the screen size and the
 * application's focus and pause state. Requests to close and losses of focus are gathered in the
 * returned result for the caller to act on.
 */
#include "engine/input/window_events.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/application.h"
#include "engine/ui/screen.h"

namespace Engine::Input {

namespace {

std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// The Android back button counts as Escape and the keypad's Enter as Return. Other keys give no
// value and are skipped by the pump; typed characters arrive separately as SDL_TEXTINPUT.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        default:
            return std::nullopt;
    }
}

// Finger 0 is the mouse's.
int FingerId(const SDL_TouchFingerEvent& e) {
    // SDL's ids may start at 0, so the shift keeps a real finger apart from the mouse's.
    return static_cast<int>(e.fingerId) + 1;
}

void ScreenFollowsWindow(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // An empty drawable, as a minimized window may have, leaves the last usable size in place.
    if (width > 0 && height > 0) Screen::SetSize(width, height);
}

// As a phone app leaves the foreground and comes back: focus goes before the pause and comes back
// after it. Losing focus is what saves the profile.
void FollowWindowState(const SDL_WindowEvent& e, DesktopInput& input, WindowEventResult& result) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.OnFocusLost();
            result.focusLost = true;
            Application::SetFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // SDL may report the focus loss separately as well; the second OnFocusLost then finds
            // nothing held and queues nothing.
            input.OnFocusLost();
            result.focusLost = true;
            Application::SetFocus(false);
            Application::Pause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Ends only the pause; focus returns with SDL_WINDOWEVENT_FOCUS_GAINED.
            Application::Pause(false);
            break;
        default:
            break;
    }
}

// Mouse positions are in window points; the screen is in drawable pixels (they differ on high
// density displays).
float PointScale(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return 1;
    int points = 0, pixels = 0, h = 0;
    SDL_GetWindowSize(window, &points, &h);
    SDL_GL_GetDrawableSize(window, &pixels, &h);
    // One factor, taken from the width, serves both axes: 800 points shown on 1600 pixels give 2.
    // Without a window or width the positions stay unscaled.
    return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1;
}

}  // namespace

WindowEventResult PumpWindowEvents(DesktopInput& input) {
    WindowEventResult result;
    SDL_Event e;
    // Runs until the queue is empty, so a flag set in the result by one event survives the later
    // ones.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                result.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.closeRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ScreenFollowsWindow(e.window.windowID);
                FollowWindowState(e.window, input, result);
                break;
            case SDL_MOUSEMOTION:
                // SDL also synthesizes mouse events from touches. The finger events below already
                // report those, so passing them on would count one touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                {
                    const float s = PointScale(e.motion.windowID);
                    input.OnMouseMotion(static_cast<float>(e.motion.x) * s,
                                        static_cast<float>(e.motion.y) * s);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (auto button = ButtonOf(e.button.button)) {
                    const float s = PointScale(e.button.windowID);
                    input.OnMouseButton(*button, e.type == SDL_MOUSEBUTTONDOWN,
                                        static_cast<float>(e.button.x) * s,
                                        static_cast<float>(e.button.y) * s);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // With flipped (natural) scrolling SDL reports the opposite sign; this brings both
                // settings to the same direction.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.OnMouseWheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are scaled by the
                // screen size and need no PointScale: 0.5 on a 1920 pixel wide screen is 960.
                const float x = e.tfinger.x * static_cast<float>(Screen::Width());
                const float y = e.tfinger.y * static_cast<float>(Screen::Height());
                if (e.type == SDL_FINGERDOWN)
                    input.OnFingerDown(FingerId(e.tfinger), x, y);
                else if (e.type == SDL_FINGERMOTION)
                    input.OnFingerMotion(FingerId(e.tfinger), x, y);
                else
                    input.OnFingerUp(FingerId(e.tfinger), x, y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeated presses are passed on too; InputSystem ignores a press of a key
                // already held.
                if (auto key = KeyOf(e.key.keysym.sym)) input.OnKey(*key, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                input.OnText(e.text.text);
                break;
            default:
                break;
        }
    }
    return result;
}

}  // namespace Engine::Input
