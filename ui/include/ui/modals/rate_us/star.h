#pragma once
// One star of the rate-us row: pressed, it reports its rating; turned on it bounces, turned off it
// changes at once.
#include <functional>

#include "async/task.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tween/sequence.h"

namespace UI::Navigation::Root::ModalsNavigator::RateUsModal::Components {

class Star final : public Engine::Behaviour {
  public:
    // Template fields.
    void SetFields(int rating, Engine::Ref<Engine::UI::Button> button, Engine::Ref<Engine::UI::Image> image,
                   std::shared_ptr<Engine::Sprite> imageActive,
                   std::shared_ptr<Engine::Sprite> imageInactive);
    const Engine::Ref<Engine::UI::Button>& Button() const noexcept { return _button; }
    bool IsOn() const;

    Async::Task<> Toggle(bool enable, float animDelay);
    // Completes once the bounce has started.
    Async::Task<> Animate(float animDelay);

    std::function<void(int)> OnClick;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleClick();

    int _rating = -1;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::Image> _image;
    std::shared_ptr<Engine::Sprite> _imageActive;
    std::shared_ptr<Engine::Sprite> _imageInactive;
    Tween::SequencePtr _animSequence;
};

}  // namespace UI::Navigation::Root::ModalsNavigator::RateUsModal::Components
