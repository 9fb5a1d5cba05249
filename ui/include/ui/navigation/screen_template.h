#pragma once
// Screen templates: the builder functions a navigator creates its screens from, registered with
// the navigator in order (the first template that fits a request wins). A template's root carries
// the screen component, its canvas and its rect transform.
//
//     auto settings = Zorbin::Navigation::MakeScreenTemplate<SettingsScreen>(
//         "Screens/Settings", [](SettingsScreen& screen) { BuildSettingsView(screen); });
//     auto loader = Zorbin::Navigation::ScreenTemplate::Of<LoaderAlert>(
//         Engine::Template("Alerts/Loader", BuildLoader), /*isPoolable=*/true);
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/ui/canvas.h"
#include "ui/navigation/base_screen.h"

namespace Zorbin::Navigation {

class ScreenTemplate {
  public:
    // `prefab` builds a root that carries a TScreen. Poolability is a property of the template:
    // every instance made from it reports it through BaseScreen::IsPoolable.
    template <class TScreen>
    static ScreenTemplate Of(Engine::Template prefab, bool isPoolable = false) {
        static_assert(std::is_base_of_v<BaseScreen, TScreen>, "a screen template's root carries a screen");
        return ScreenTemplate(std::move(prefab), isPoolable, &ThrowScreen<TScreen>);
    }

    const Engine::Template& Prefab() const noexcept { return _prefab; }
    const std::string& Address() const noexcept { return _prefab.Address(); }
    bool IsPoolable() const noexcept { return _isPoolable; }

    // Whether the root's screen is a T or derives from it. The language answers it: the template
    // throws a null pointer of its screen type, and a handler for T* catches it exactly when that
    // type converts to T*.
    template <class T>
    bool Carries() const {
        try {
            _throwScreen();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }

  private:
    using Thrower = void (*)();
    template <class TScreen>
    [[noreturn]] static void ThrowScreen() {
        throw static_cast<TScreen*>(nullptr);
    }

    ScreenTemplate(Engine::Template prefab, bool isPoolable, Thrower throwScreen)
        : _prefab(std::move(prefab)), _isPoolable(isPoolable), _throwScreen(throwScreen) {}

    Engine::Template _prefab;
    bool _isPoolable;
    Thrower _throwScreen;
};

// A screen object as templates make them: a rect transform that fills its parent, a canvas and
// the screen component, in that order.
template <class TScreen>
Engine::Ref<TScreen> CreateScreenObject(std::string name) {
    auto object = Engine::GameObject::Create(std::move(name));
    auto rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    object->AddComponent<Engine::UI::Canvas>();
    return object->AddComponent<TScreen>();
}

// A template of a standard screen object (CreateScreenObject, named after the address's last
// part) that `build` then fills with the screen's view.
template <class TScreen>
ScreenTemplate MakeScreenTemplate(std::string address, std::function<void(TScreen&)> build = {},
                                  bool isPoolable = false) {
    const auto slash = address.find_last_of('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    Engine::Template prefab(std::move(address), [name = std::move(name), build = std::move(build)] {
        auto screen = CreateScreenObject<TScreen>(name);
        if (build) build(*screen);
        return Engine::Ref<Engine::GameObject>(&screen->GameObject());
    });
    return ScreenTemplate::Of<TScreen>(std::move(prefab), isPoolable);
}

}  // namespace Zorbin::Navigation
