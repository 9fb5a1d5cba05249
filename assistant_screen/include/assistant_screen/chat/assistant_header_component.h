#pragma once
// The chat screen's own header buttons under the root header bar: the wardrobe button and the
// token indicator's button, wired to the chat screen's handlers. Both leave the chat (for the
// wardrobe, or for the token offer and back), so while one of their flows runs further taps on
// either are ignored: a double tap navigates once.
#include <functional>
#include <memory>

#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "async/task.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/delegate.h"
#include "engine/disposable.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantHeaderComponent final : public Di::IInitializable, public System::IDisposable {
  public:
    using Ids = AssistantScreenComponentsIds;
    // A button's flow; the next tap counts once it has ended (whichever way).
    using Handler = std::function<Async::Task<>()>;
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;
    using Inject = Di::Args<Di::Id<Engine::UI::Button, Ids::CLOTH_BUTTON>,
                            Di::Id<Engine::UI::Button, Ids::TOKENS_BUTTON>,
                            Di::Id<Engine::RectTransform, Ids::HEADER_CONTAINER>>;

    AssistantHeaderComponent(std::shared_ptr<Engine::UI::Button> clothButton,
                             std::shared_ptr<Engine::UI::Button> tokensIndicatorButton,
                             std::shared_ptr<Engine::RectTransform> headerContainer);

    // Nothing to set up: the buttons get their handlers from Setup.
    void Initialize() override {}
    // Unwires the buttons, which may outlive the container by a frame.
    void Dispose() override;

    const Engine::Ref<Engine::RectTransform>& Container() const { return headerContainer; }
    const Engine::Ref<Engine::UI::Button>& ClothButton() const { return clothButton; }
    const Engine::Ref<Engine::UI::Button>& TokensButton() const { return tokensIndicatorButton; }

    // Called once by the chat screen with its wardrobe and token-button flows.
    void Setup(Handler onClothClick, Handler onTokensClick);
    // Whether a button's flow is running (taps are ignored meanwhile).
    bool IsNavigating() const { return *navigating; }

  private:
    void Run(const Handler& handler);
    static Async::Task<> Guarded(Async::Task<> flow, std::shared_ptr<bool> navigating);

    Engine::Ref<Engine::UI::Button> clothButton;
    Engine::Ref<Engine::UI::Button> tokensIndicatorButton;
    Engine::Ref<Engine::RectTransform> headerContainer;
    Engine::Delegate<void()> clothClick;
    Engine::Delegate<void()> tokensClick;
    // Shared with the running flow, which may end after the component went.
    std::shared_ptr<bool> navigating = std::make_shared<bool>(false);
};

class AssistantHeaderComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantHeaderComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
