/*
 * Opens and closes screens on a stack, where the top one is current. Each operation changes the
 * stack first, then announces the new current screen, and chains the lifecycle steps of the
 * screens involved through Step's continuations. Each new screen gets a container that is a child
 * of the top screen's, so containers nest in the order the screens were opened. Screens that leave
 * go back to the instances manager only after their last step.
 */
#include "ui/navigation/stack_navigator.h"

#include "engine/exceptions.h"
#include "lifecycle_steps.h"

namespace Zorbin::Navigation {

using Detail::Step;

StackNavigator::StackNavigator(std::shared_ptr<Di::Container> diContainer,
                               std::shared_ptr<StackScreensInstancesManager> screensInstancesManager)
    : BaseNavigator(std::move(screensInstancesManager)), _diContainer(std::move(diContainer)) {
    if (!_diContainer) throw System::ArgumentNullException("A stack navigator needs its container");
}

Engine::Ref<StackScreen> StackNavigator::Current() const {
    const ScreensStackItem* top = _screensStack.Current();
    return top ? top->Screen : Engine::Ref<StackScreen>();
}

Engine::Ref<StackScreen> StackNavigator::Push(const ScreenType& type,
                                              const ContextDecorator& contextDecorator) {
    auto screen = GetInstanceFor(type, contextDecorator);
    // Taken before the new screen is added; afterwards `Current()` would return the new screen
    // itself.
    auto previous = Current();
    AddScreenToStack(screen);
    _eventsProvider.HandleActiveScreenChange(screen);
    // A listener may have taken the screen off again (a flow resumed by the event); it is not shown then.
    if (!IsHeld(screen)) return screen;
    // The new screen appears first, then the covered one becomes inactive, and only then does the
    // new one become active, so the two are not told they are active in the wrong order. With no
    // screen beneath, the middle step is left out.
    Step(screen, &BaseScreen::OnAppear, [screen, previous] {
        if (previous.IsAssigned()) {
            Step(previous, &BaseScreen::OnBecameInactive,
                 [screen] { Step(screen, &BaseScreen::OnBecameActive, nullptr); });
        } else {
            Step(screen, &BaseScreen::OnBecameActive, nullptr);
        }
    });
    return screen;
}

void StackNavigator::Pop() {
    // Throws when the stack is empty, before any event or step has run.
    auto removed = _screensStack.Pop();
    _eventsProvider.HandleActiveScreenChange(Current());
    std::weak_ptr<StackNavigator> weak = Self();
    Step(removed, &BaseScreen::OnDisappear, [weak, removed] {
        Step(removed, &BaseScreen::OnBecameInactive, [weak, removed] {
            // The steps may outlast the navigator. If it is gone, there is nothing left to release
            // to or to reactivate.
            auto self = weak.lock();
            if (!self) return;
            self->ReleaseInstance(removed);
            // Looked up now and not when Pop began, so the screen activated is the one on top
            // after the steps have ended.
            Step(self->Current(), &BaseScreen::OnBecameActive, nullptr);
        });
    });
}

Engine::Ref<StackScreen> StackNavigator::ReplaceWith(const ScreenType& type,
                                                     const ContextDecorator& contextDecorator) {
    // The old screen leaves the stack before the new one is made. The new container therefore
    // descends from the screen beneath, not from the one being replaced.
    auto replaced = _screensStack.Pop();
    std::weak_ptr<StackNavigator> weak = Self();
    Step(replaced, &BaseScreen::OnDisappear, [weak, replaced] {
        Step(replaced, &BaseScreen::OnBecameInactive, [weak, replaced] {
            if (auto self = weak.lock()) self->ReleaseInstance(replaced);
        });
    });
    auto screen = GetInstanceFor(type, contextDecorator);
    AddScreenToStack(screen);
    _eventsProvider.HandleActiveScreenChange(screen);
    if (!IsHeld(screen)) return screen;
    Step(screen, &BaseScreen::OnAppear, [screen] { Step(screen, &BaseScreen::OnBecameActive, nullptr); });
    return screen;
}

Engine::Ref<StackScreen> StackNavigator::ResetTo(const ScreenType& type,
                                                 const ContextDecorator& contextDecorator) {
    std::weak_ptr<StackNavigator> weak = Self();
    // Reset empties the stack before the first step runs and yields the top screen first. These
    // screens go straight to OnBecameInactive without OnDisappear, and each is released when its
    // own step completes.
    for (const auto& removed : _screensStack.Reset()) {
        Step(removed, &BaseScreen::OnBecameInactive, [weak, removed] {
            if (auto self = weak.lock()) self->ReleaseInstance(removed);
        });
    }
    return Push(type, contextDecorator);
}

bool StackNavigator::IsHeld(const Engine::Ref<StackScreen>& screen) const {
    return IsCurrent(screen) || _screensStack.Contains(screen);
}

std::shared_ptr<StackNavigator> StackNavigator::Self() {
    return std::static_pointer_cast<StackNavigator>(shared_from_this());
}

Engine::Ref<StackScreen> StackNavigator::GetInstanceFor(const ScreenType& type,
                                                        const ContextDecorator& contextDecorator) {
    std::shared_ptr<Di::Container> parent = _diContainer;
    // With A and then B open, a new C gets a child of B's container, which is itself a child of
    // A's. On an empty stack, or when the top has no context, the navigator's own container is the
    // parent.
    if (auto top = Current().Lock(); top && top->context) parent = top->context;
    auto child = parent->CreateSubContainer();
    auto instance = BaseNavigator::GetInstanceFor(type, child, contextDecorator);
    // Stored on the screen so that the next one opened above it can take its container as the
    // parent.
    instance.Lock()->context = std::move(child);
    return instance;
}

void StackNavigator::AddScreenToStack(const Engine::Ref<StackScreen>& screen) {
    auto instance = screen.Lock();
    instance->SetNavigator(Self());
    // StackSize is read before the push, so the new screen itself is not yet counted.
    instance->Transform().SetSiblingIndex(StackSize());
    _screensStack.Push(screen);
}

}  // namespace Zorbin::Navigation
