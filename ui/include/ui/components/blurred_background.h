#pragma once
// The blurred, tinted backdrop behind modals and fading screens. It draws its image with its own
// copy of the image's material and tweens that copy's "_Color" and "_Size": shown, the template
// material's tint and blur; hidden, opaque white and no blur (still drawn, untinted). Neither
// changes whether the object or the image is active.
#include <memory>

#include "async/task.h"
#include "engine/math/color.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/ui/image.h"
#include "ui/navigation/fading_stack_screen.h"

namespace UI::Components {

class BlurredBackground : public Engine::Behaviour, public Zorbin::Navigation::IBlurredBackground {
  public:
    static const int ColorProp;
    static const int SizeProp;

    explicit BlurredBackground(bool isInitiallyShown = true) : _isInitiallyShown(isInitiallyShown) {}

    // Both end together after `duration` seconds (default ease); 0 or less applies at once. A
    // later Show or Hide takes over from one still running, which then ends where it stands.
    Async::Task<> Show(float duration) override;
    Async::Task<> Hide(float duration) override;

    // The backdrop's own material; throws System::InvalidOperationException before the component
    // woke or when its image had no material.
    const std::shared_ptr<Engine::Material>& Material() const;
    Engine::Color TargetColor() const noexcept { return _targetColor; }
    float TargetSize() const noexcept { return _targetSize; }

  protected:
    void Awake() override;

  private:
    Async::Task<> TweenTo(Engine::Color color, float size, float duration);

    bool _isInitiallyShown;
    Engine::Ref<Engine::UI::Image> _image;
    std::shared_ptr<Engine::Material> _material;
    Engine::Color _targetColor;
    float _targetSize = 0;
};

}  // namespace UI::Components
