/*
 * Lets a tab take touches only while its navigator is active, and holds back the base class's
 * inactive step until the fade and scale animations have played backwards.
 */
#include "ui/main_scene/tab_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::Main {

void TabScreen::Awake() {
    graphicRaycaster = GetComponent<Engine::UI::GraphicRaycaster>();
}

void TabScreen::OnNavigatorBecameActive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void TabScreen::OnNavigatorBecameInactive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
}

void TabScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    PlayOut(std::move(onComplete)).Forget();
}

Async::Task<> TabScreen::PlayOut(Zorbin::Navigation::Action onComplete) {
    auto self = Engine::StrongRef(this);
    auto fade = fadeAnimation ? fadeAnimation->PlayBackwardsAsync() : Async::Task<>::CompletedTask();
    auto scale = scaleAnimation ? scaleAnimation->PlayBackwardsAsync() : Async::Task<>::CompletedTask();
    // Both animations were requested before this first await, so they overlap and the wait lasts
    // as long as the longer one.
    co_await fade;
    co_await scale;
    // A screen destroyed during the animations skips the base step, and onComplete is not called
    // from here.
    if (IsDestroyed()) co_return;
    StackScreen::OnBecameInactive(std::move(onComplete));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Main
