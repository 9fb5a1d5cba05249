/*
 * Connects two header buttons to asynchronous handlers and lets only one flow run at a time across
 * both. Setup wraps each handler in a delegate that goes through Run, which takes the shared
 * `navigating` flag; Guarded awaits the flow and gives the flag back. Setup may be repeated, and
 * Dispose undoes it.
 */
#include "assistant_screen/chat/assistant_header_component.h"

#include <exception>
#include <utility>

#include "async/exceptions.h"
#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

AssistantHeaderComponent::AssistantHeaderComponent(std::shared_ptr<Engine::UI::Button> clothButton,
                                                   std::shared_ptr<Engine::UI::Button> tokensIndicatorButton,
                                                   std::shared_ptr<Engine::RectTransform> headerContainer)
    : clothButton(clothButton),
      tokensIndicatorButton(tokensIndicatorButton),
      headerContainer(headerContainer) {}

void AssistantHeaderComponent::Setup(Handler onClothClick, Handler onTokensClick) {
    // Drops the delegates of an earlier Setup first, so one click never runs two handlers.
    Dispose();
    clothClick =
        Engine::Delegate<void()>([this, onClothClick = std::move(onClothClick)] { Run(onClothClick); });
    tokensClick =
        Engine::Delegate<void()>([this, onTokensClick = std::move(onTokensClick)] { Run(onTokensClick); });
    clothButton->OnClick().AddListener(clothClick);
    tokensIndicatorButton->OnClick().AddListener(tokensClick);
}

void AssistantHeaderComponent::Dispose() {
    if (clothClick && clothButton.IsAlive()) clothButton->OnClick().RemoveListener(clothClick);
    if (tokensClick && tokensIndicatorButton.IsAlive())
        tokensIndicatorButton->OnClick().RemoveListener(tokensClick);
    // With the delegates cleared, a second Dispose does nothing.
    clothClick = nullptr;
    tokensClick = nullptr;
}

void AssistantHeaderComponent::Run(const Handler& handler) {
    if (*navigating || !handler) return;
    *navigating = true;
    Async::Task<> flow;
    try {
        // A handler can throw before it returns a task. Guarded never runs then, so the flag has
        // to be released in this catch.
        flow = handler();
    } catch (...) {
        *navigating = false;
        Engine::Debug::LogException(std::current_exception());
        return;
    }
    // The flag travels as a shared pointer, so it can be cleared even if the component has gone
    // meanwhile.
    Guarded(std::move(flow), navigating).Forget();
}

Async::Task<> AssistantHeaderComponent::Guarded(Async::Task<> flow, std::shared_ptr<bool> navigating) {
    try {
        // Cancellation is an ordinary end and is not logged.
        co_await flow;
    } catch (const Async::OperationCanceledException&) {
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
    *navigating = false;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
