#pragma once
// The questionnaire's buttons: a plain button that raises OnClick and then plays a short press
// (down to 0.8 and back), and the topic button, which also toggles its own selection.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/render_assets.h"
#include "engine/ui/text.h"
#include "foundation/utils/events.h"
#include "tween/tween_base.h"

namespace UI::OnBoarding {

class AnimateButton : public Engine::Behaviour {
  public:
    // Template field: the plain button on the same object unless set.
    void SetButton(Engine::Ref<Engine::UI::Button> button) { button_ = std::move(button); }
    const Engine::Ref<Engine::UI::Button>& Button() const noexcept { return button_; }

    Utils::Events::Event<>& OnClick() { return _onClick; }
    // Whether the underlying button takes presses.
    void SetActiveButton(bool isActive);
    // Raises OnClick, then plays the press.
    virtual void Animate();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Pressed() { Animate(); }

    Engine::Ref<Engine::UI::Button> button_;
    Utils::Events::InvokableEvent<> _onClick;
    Tween::TweenPtr animationSequence;
};

// Stored and compared by member name ("Dinosaurs").
enum class TopicType : std::int32_t {
    Dinosaurs = 0,
    Robots = 1,
    Numbers = 2,
    Books = 3,
    Animals = 4,
    Space = 5,
    Nature = 6,
    Vehicles = 7,
    Shapes = 8,
    Jobs = 9,
    Colors = 10,
    Food = 11,
    Music = 12,
};
inline constexpr int TopicTypeCount = 13;
std::string TopicName(TopicType topic);

class TopicButton final : public AnimateButton {
  public:
    struct Look {
        std::shared_ptr<Engine::Sprite> selectedBg, defaultBg, topicOn, topicOff;
        Engine::Color defaultTextColor{0, 0, 0, 1};
        Engine::Color selectedTextColor{1, 1, 1, 1};
    };
    // Template fields.
    void SetFields(TopicType type, Engine::Ref<Engine::UI::Text> text,
                   Engine::Ref<Engine::UI::Image> background, Engine::Ref<Engine::UI::Image> toggleImage,
                   Look look);

    TopicType Topic() const noexcept { return _type; }
    bool IsSelected() const noexcept { return _isSelected; }
    // Raised after every press, once the button has toggled itself.
    Utils::Events::Event<TopicType>& OnTopicSelect() { return _onTopicSelect; }
    void UpdateState(bool isSelected);
    void Animate() override;

  private:
    TopicType _type = TopicType::Dinosaurs;
    Engine::Ref<Engine::UI::Text> _text;
    Engine::Ref<Engine::UI::Image> _background, _toggleImage;
    Look _look;
    Utils::Events::InvokableEvent<TopicType> _onTopicSelect;
    bool _isSelected = false;
};

}  // namespace UI::OnBoarding
