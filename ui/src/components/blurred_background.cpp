/*
 * Fades a blur in and out by tweening the colour and size of an image's material. Awake takes the
 * configured values as the shown state; the hidden state is plain white with size zero. Show and
 * Hide share TweenTo, where a new call replaces the fade in progress.
 */
#include "ui/components/blurred_background.h"

#include <vector>

#include "async/when_all.h"
#include "engine/exceptions.h"
#include "engine/rendering/shader.h"
#include "tween/await.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"

namespace UI::Components {

namespace {
constexpr Engine::Color kUntinted{1, 1, 1, 1};
}

const int BlurredBackground::ColorProp = Engine::Shader::PropertyToID("_Color");
const int BlurredBackground::SizeProp = Engine::Shader::PropertyToID("_Size");

void BlurredBackground::Awake() {
    _image = GetComponent<Engine::UI::Image>();
    if (!_image) throw System::InvalidOperationException("BlurredBackground needs an image on its object");
    auto source = _image->Material();
    if (!source) throw System::InvalidOperationException("BlurredBackground needs its image's blur material");
    // A private copy, so that fading does not alter other images that use the same material.
    _material = std::make_shared<Engine::Material>(*source);
    _image->SetMaterial(_material);
    // Read before the reset below; afterwards Show would aim at the hidden values.
    _targetColor = _material->GetColor(ColorProp);
    _targetSize = _material->GetFloat(SizeProp);
    if (!_isInitiallyShown) {
        _material->SetColor(ColorProp, kUntinted);
        _material->SetFloat(SizeProp, 0);
    }
}

// Throws until Awake has succeeded, so Show and Hide cannot be used earlier.
const std::shared_ptr<Engine::Material>& BlurredBackground::Material() const {
    if (!_material) throw System::InvalidOperationException("BlurredBackground has no blur material");
    return _material;
}

Async::Task<> BlurredBackground::Show(float duration) {
    return TweenTo(_targetColor, _targetSize, duration);
}

Async::Task<> BlurredBackground::Hide(float duration) {
    return TweenTo(kUntinted, 0, duration);
}

Async::Task<> BlurredBackground::TweenTo(Engine::Color color, float size, float duration) {
    const auto& material = Material();
    // Without this, a Hide during a Show would leave two sets of tweens writing the same
    // properties.
    Tween::Kill(material);
    // Zero, negative and NaN durations apply the values at once and return a finished task.
    if (!(duration > 0)) {
        material->SetColor(ColorProp, color);
        material->SetFloat(SizeProp, size);
        return Async::CompletedTask();
    }
    std::vector<Async::Task<>> fades;
    fades.push_back(Tween::AwaitCompletion(Tween::DOColor(material, color, ColorProp, duration)));
    fades.push_back(Tween::AwaitCompletion(Tween::DOFloat(material, size, SizeProp, duration)));
    // Completes only when both colour and size have arrived.
    return Async::WhenAll(std::move(fades));
}

}  // namespace UI::Components
