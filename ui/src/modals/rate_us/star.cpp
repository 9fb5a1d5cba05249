/*
 * One star of the rating row: it reports its rating when clicked and shows itself on or off when
 * told to. A click does not change the star directly; it goes to the OnClick handler, whose owner
 * then calls Toggle on the stars. Turning on waits for the delay, starts a bounce and swaps the
 * sprite; turning off swaps it immediately.
 */
#include "ui/modals/rate_us/star.h"

#include "async/waits.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Navigation::Root::ModalsNavigator::RateUsModal::Components {

void Star::SetFields(int rating, Engine::Ref<Engine::UI::Button> button, Engine::Ref<Engine::UI::Image> image,
                     std::shared_ptr<Engine::Sprite> imageActive,
                     std::shared_ptr<Engine::Sprite> imageInactive) {
    _rating = rating;
    _button = std::move(button);
    _image = std::move(image);
    _imageActive = std::move(imageActive);
    _imageInactive = std::move(imageInactive);
}

bool Star::IsOn() const {
    // The state is read from the displayed sprite by pointer, so a star waiting for its delay
    // still counts as off.
    return _image && _image->Sprite() == _imageActive;
}

void Star::Awake() {
    _button->OnClick().AddListener({this, &Star::HandleClick});
}

void Star::OnDestroy() {
    if (auto button = _button.Lock()) button->OnClick().RemoveListener({this, &Star::HandleClick});
    if (_animSequence) _animSequence->Kill();
}

void Star::HandleClick() {
    // With no handler set, or after the owner has cleared it, a click does nothing.
    if (OnClick) OnClick(_rating);
}

Async::Task<> Star::Toggle(bool enable, float animDelay) {
    Engine::Ref<Star> own(this);
    if (enable) co_await Animate(animDelay);
    // The star may have been destroyed during the delay, and own does not keep it alive.
    if (!own.IsAlive()) co_return;
    own->_image->SetSprite(enable ? own->_imageActive : own->_imageInactive);
}

Async::Task<> Star::Animate(float animDelay) {
    Engine::Ref<Star> own(this);
    co_await Async::DelaySeconds(animDelay);
    if (!own.IsAlive()) co_return;
    // Stops an earlier bounce that would otherwise drive the same scale at the same time.
    if (own->_animSequence) own->_animSequence->Kill();
    Tween::TransformRef target = own->_image->Transform();
    // Shrinks, overshoots and settles in 0.1 + 0.1 + 0.25 = 0.45 seconds. The sequence is not
    // awaited, so Toggle swaps the sprite as the bounce begins.
    own->_animSequence = Tween::NewSequence()
                             ->Append(Tween::DOScale(target, 0.8f, 0.1f))
                             ->Append(Tween::DOScale(target, 1.2f, 0.1f))
                             ->Append(Tween::DOScale(target, 1.0f, 0.25f));
}

}  // namespace UI::Navigation::Root::ModalsNavigator::RateUsModal::Components
