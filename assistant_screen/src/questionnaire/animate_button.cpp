/*
 * Gives questionnaire buttons a short press animation and reports their clicks. TopicButton builds
 * on this with a selected state, which it flips on each Animate, shows through sprites and text
 * colour, and announces by topic. TopicName supplies both its label and the text under which a
 * topic is stored.
 */
#include "assistant_screen/questionnaire/animate_button.h"

#include <array>

#include "tween/sequence.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::OnBoarding {

void AnimateButton::Awake() {
    if (!button_) button_ = GetComponent<Engine::UI::Button>();
    if (button_) button_->OnClick().AddListener({this, &AnimateButton::Pressed});
}

void AnimateButton::OnDestroy() {
    // Stops the tween so that it does not go on driving the scale of a destroyed object.
    if (animationSequence) animationSequence->Kill();
    if (button_.IsAlive()) button_->OnClick().RemoveListener({this, &AnimateButton::Pressed});
}

void AnimateButton::SetActiveButton(bool isActive) {
    if (button_) button_->SetInteractable(isActive);
}

void AnimateButton::Animate() {
    _onClick.Invoke();
    // A quick second press replaces the running animation, which then shrinks to 0.8 from the
    // current scale and returns to 1.
    if (animationSequence) animationSequence->Kill();
    Engine::Ref<Engine::Transform> transform(&Transform());
    animationSequence = Tween::NewSequence()
                            ->Append(Tween::DOScale(transform, 0.8f, 0.05f)->SetEase(Tween::Ease::OutExpo))
                            ->Append(Tween::DOScale(transform, 1.f, 0.15f)->SetEase(Tween::Ease::InOutBack));
}

// The names are indexed by enumerator value, so their order must follow TopicType. They are also
// compared with saved topics, so changing one breaks the match with stored answers. A value
// outside the table, negative ones included, gives its number as text.
std::string TopicName(TopicType topic) {
    static constexpr std::array<const char*, TopicTypeCount> names{
        "Dinosaurs", "Robots", "Numbers", "Books",  "Animals", "Space", "Nature",
        "Vehicles",  "Shapes", "Jobs",    "Colors", "Food",    "Music"};
    const auto index = static_cast<std::size_t>(topic);
    return index < names.size() ? names[index] : std::to_string(static_cast<int>(topic));
}

void TopicButton::SetFields(TopicType type, Engine::Ref<Engine::UI::Text> text,
                            Engine::Ref<Engine::UI::Image> background,
                            Engine::Ref<Engine::UI::Image> toggleImage, Look look) {
    _type = type;
    _text = std::move(text);
    _background = std::move(background);
    _toggleImage = std::move(toggleImage);
    _look = std::move(look);
    if (_text) _text->SetText(TopicName(_type));
    // Repaints with the current selection, since the new sprites and colours would otherwise not
    // show yet.
    UpdateState(_isSelected);
}

void TopicButton::Animate() {
    AnimateButton::Animate();
    UpdateState(!_isSelected);
    // Sent after the flip, so a listener that looks at the button sees its new state.
    _onTopicSelect.Invoke(_type);
}

void TopicButton::UpdateState(bool isSelected) {
    _isSelected = isSelected;
    if (_background) _background->SetSprite(isSelected ? _look.selectedBg : _look.defaultBg);
    if (_toggleImage) _toggleImage->SetSprite(isSelected ? _look.topicOn : _look.topicOff);
    if (_text) _text->SetColor(isSelected ? _look.selectedTextColor : _look.defaultTextColor);
}

}  // namespace UI::OnBoarding
