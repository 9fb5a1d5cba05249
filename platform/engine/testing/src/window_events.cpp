/*
 * Builds SDL events and puts them in SDL's own queue. Each one is stamped with the ID of the
 * window whose GL context is current, so a window must be open and its context current on the
 * calling thread. Push is the single way into the queue and throws when an event is not taken.
 */
#include "engine/testing/window_events.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/ui/screen.h"

namespace Engine::Testing::WindowEvents {

namespace {

Uint32 WindowId() {
    return SDL_GetWindowID(SDL_GL_GetCurrentWindow());
}

void Push(SDL_Event& e) {
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // error; a test needs the event to arrive, so the last two both throw.
    if (SDL_PushEvent(&e) != 1) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

void PushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    e.window.windowID = WindowId();
    Push(e);
}

SDL_Keycode SdlKey(Input::KeyCode key) {
    switch (key) {
        case Input::KeyCode::Backspace:
            return SDLK_BACKSPACE;
        case Input::KeyCode::Return:
            return SDLK_RETURN;
        case Input::KeyCode::Escape:
            return SDLK_ESCAPE;
    }
    return SDLK_UNKNOWN;
}

}  // namespace

void PushMouseButton(bool pressed, Vector2 screenPoint) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(screenPoint.x);
    // SDL counts y down from the top, the given point up from the bottom: at a height of 1000, y
    // 300 becomes 700.
    e.button.y = Screen::Height() - static_cast<int>(screenPoint.y);
    Push(e);
}

void PushKey(Input::KeyCode key, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.keysym.sym = SdlKey(key);
    Push(e);
}

void PushText(const std::string& text) {
    SDL_Event e{};
    // The size must stay below the buffer's, since copy writes no terminating zero; the zeroed
    // event supplies it.
    if (text.size() >= sizeof e.text.text) throw std::invalid_argument("text too long for one event");
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    text.copy(e.text.text, text.size());
    Push(e);
}

void Resize(int width, int height) {
    // The window is really resized as well, so its actual size and the announced one are meant to
    // agree.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = WindowId();
    e.window.data1 = width;
    e.window.data2 = height;
    Push(e);
}

void PushFocus(bool focused) {
    PushWindowEvent(focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void PushMinimised(bool minimised) {
    PushWindowEvent(minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

void PushClose() {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

}  // namespace Engine::Testing::WindowEvents
