#pragma once
// The child's token balance and the time to the next free-token restoration. A restoration (and
// the first refresh) sets the number at once; every other change flashes green with arrows for a
// gain or red for a loss while the number counts to its new value and the light pulses. Changes
// wait while the reward presentation runs; a later change replaces the running animation.
#include <cstdint>
#include <memory>

#include "assistant/tokens/i_tokens_service.h"
#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/datetime.h"
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "orders/i_levels_rewards_service.h"
#include "tween/sequence.h"

namespace UI::Components {

class TokensIndicator final : public Engine::Behaviour, public Di::IInjectable {
  public:
    struct Fields {
        Engine::Ref<Engine::UI::Image> greenBg, redBg, greenArrows, redArrows;
        int arrowsMoveRepeats = 4;
        Engine::Vector3 arrowsMoveTarget{0, 20, 0};
        Engine::Ref<Engine::UI::Text> timeLeft, tokens;
        Engine::Ref<Engine::RectTransform> lighting;
        float animationTime = 1, fadeTime = 0.25f, pulsePerSecond = 3, pulseScale = 1.1f;
    };

    // Template fields.
    void SetFields(Fields fields) { f = std::move(fields); }
    // The token economy and the level rewards.
    void Inject(Di::Container& container) override;

    std::int32_t ShownTokens() const noexcept { return tweenTokensCount; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void HandleTokensUpdate(Services::Tokens::TokensUpdateData data);
    // Started by the event and not awaited.
    Async::Task<> OnTokensUpdate(Services::Tokens::TokensUpdateData data);
    Async::Task<> Animate(std::int32_t to);
    void ShowTokens(std::int32_t count);

    Fields f;
    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService;
    Engine::Vector3 initialArrowsPosition;
    System::TimeSpan timeSpanLeft;
    std::int32_t tweenTokensCount = 0;
    Tween::SequencePtr seq;
    bool listening = false;
};

}  // namespace UI::Components
