#pragma once
// A stack of screens: the top one is current and interactive; the ones below stay alive,
// inactive and visible unless they hide themselves (the navigator never shows or hides a screen's
// object). Every change fires one active-screen event naming the new top. Callback orders (an
// arrow: the next call waits for the previous callback):
//
//   Push       event(new); new.OnAppear -> old top.OnBecameInactive -> new.OnBecameActive
//   Pop        event(new top); removed.OnDisappear -> removed.OnBecameInactive -> release
//              -> new top (whichever is on top then).OnBecameActive
//   ReplaceWith  old top.OnDisappear -> OnBecameInactive -> release, started first; then
//              event(new); new.OnAppear -> new.OnBecameActive. The screen below hears nothing.
//   ResetTo    each held screen, top first, without waiting: OnBecameInactive -> release (no
//              OnDisappear); then Push onto the empty stack (the only event of the reset).
//
// A new screen's container is a child of the current top's container (of the navigator's own one
// when the stack is empty), so what a lower screen's decorator bound is visible above it. A pushed
// screen is drawn above every held one (its sibling index is the stack size before the push).
// A new screen that a listener takes off again inside the event naming it (for example a flow the
// event resumed) is not shown afterwards.
//
// Pop, Back and ReplaceWith on an empty stack throw "Stack empty." before anything changes. A
// failure to get an instance leaves Push unchanged, ReplaceWith one screen shorter (the old top's
// removal already runs) and ResetTo empty; nothing is rolled back and no event fires.
#include <memory>
#include <type_traits>

#include "di/container.h"
#include "di/injection.h"
#include "ui/navigation/base_navigator.h"
#include "ui/navigation/screens_stack.h"

namespace Zorbin::Navigation {

class StackNavigator final : public BaseNavigator<StackScreen> {
  public:
    using Inject = Di::Args<Di::Container, StackScreensInstancesManager>;

    // `diContainer` is the navigator's own container, parent of the first screen's container.
    StackNavigator(std::shared_ptr<Di::Container> diContainer,
                   std::shared_ptr<StackScreensInstancesManager> screensInstancesManager);

    int StackSize() const noexcept { return _screensStack.Count(); }
    Engine::Ref<StackScreen> Current() const override;
    INavigationEventsProvider<StackScreen>& EventsProvider() override { return _eventsProvider; }

    template <class T>
    Engine::Ref<T> Push(const ContextDecorator& contextDecorator = {}) {
        static_assert(std::is_base_of_v<StackScreen, T>, "a stack holds stack screens");
        return ScreenAs<T>(Push(ScreenType::Of<T>(), contextDecorator));
    }
    template <class T>
    Engine::Ref<T> ReplaceWith(const ContextDecorator& contextDecorator = {}) {
        static_assert(std::is_base_of_v<StackScreen, T>, "a stack holds stack screens");
        return ScreenAs<T>(ReplaceWith(ScreenType::Of<T>(), contextDecorator));
    }
    template <class T>
    Engine::Ref<T> ResetTo(const ContextDecorator& contextDecorator = {}) {
        static_assert(std::is_base_of_v<StackScreen, T>, "a stack holds stack screens");
        return ScreenAs<T>(ResetTo(ScreenType::Of<T>(), contextDecorator));
    }
    void Pop();

    Engine::Ref<StackScreen> Push(const ScreenType& type, const ContextDecorator& contextDecorator);
    Engine::Ref<StackScreen> ReplaceWith(const ScreenType& type, const ContextDecorator& contextDecorator);
    Engine::Ref<StackScreen> ResetTo(const ScreenType& type, const ContextDecorator& contextDecorator);

    // Push and Pop.
    using BaseNavigator::NavigateTo;
    Engine::Ref<StackScreen> NavigateTo(const ScreenType& type,
                                        const ContextDecorator& contextDecorator) override {
        return Push(type, contextDecorator);
    }
    void Back() override { Pop(); }

    const std::shared_ptr<Di::Container>& Container() const noexcept { return _diContainer; }

  private:
    std::shared_ptr<StackNavigator> Self();
    // On top (the usual case, checked first) or anywhere below.
    bool IsHeld(const Engine::Ref<StackScreen>& screen) const;
    Engine::Ref<StackScreen> GetInstanceFor(const ScreenType& type, const ContextDecorator& contextDecorator);
    void AddScreenToStack(const Engine::Ref<StackScreen>& screen);

    std::shared_ptr<Di::Container> _diContainer;
    ScreensStack _screensStack;
    NavigationEventsProvider<StackScreen> _eventsProvider;
};

}  // namespace Zorbin::Navigation
