#pragma once
// What an instances manager needs to know of a requested screen type, so that the managers and
// navigators do their work outside templates: its names (for pool keys and messages), which
// templates fit it, and how to find it on a template's root.
#include <string>
#include <typeinfo>

#include "di/type_key.h"
#include "engine/objects/game_object.h"
#include "ui/navigation/screen_template.h"

namespace Zorbin::Navigation {

class ScreenType {
  public:
    template <class TScreen>
    static const ScreenType& Of() {
        static_assert(std::is_base_of_v<BaseScreen, TScreen>, "screens derive from BaseScreen");
        static const ScreenType type(typeid(TScreen), &Fits<TScreen>, &Find<TScreen>);
        return type;
    }

    // The name without namespaces: the key of the type's pool list.
    const std::string& ShortName() const noexcept { return _shortName; }
    // Namespaces and name, as messages give it.
    const std::string& FullName() const noexcept { return _fullName; }
    // The template's screen is this type or derives from it.
    bool IsFitFor(const ScreenTemplate& screenTemplate) const { return _fits(screenTemplate); }
    // The first component of this type on `root`, or absent.
    Engine::Ref<BaseScreen> FindOn(const Engine::GameObject& root) const { return _find(root); }

    ScreenType(const ScreenType&) = delete;
    ScreenType& operator=(const ScreenType&) = delete;

  private:
    using FitsFn = bool (*)(const ScreenTemplate&);
    using FindFn = Engine::Ref<BaseScreen> (*)(const Engine::GameObject&);

    template <class TScreen>
    static bool Fits(const ScreenTemplate& screenTemplate) {
        return screenTemplate.Carries<TScreen>();
    }
    template <class TScreen>
    static Engine::Ref<BaseScreen> Find(const Engine::GameObject& root) {
        return root.GetComponent<TScreen>();
    }

    ScreenType(const std::type_info& type, FitsFn fits, FindFn find);

    std::string _shortName;
    std::string _fullName;
    FitsFn _fits;
    FindFn _find;
};

}  // namespace Zorbin::Navigation
