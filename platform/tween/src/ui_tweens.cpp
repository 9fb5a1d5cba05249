/*
 * Builds ready-made tweens for UI elements and materials. Each function picks a way to read and
 * write one property and passes it to the generic To with the end value and duration, so timing
 * and easing stay out of here. The tweener that To makes is returned for further settings.
 */
#include "tween/ui_tweens.h"

#include "tween/tween.h"

namespace Tween {

using Engine::Color;
using Engine::Material;

std::shared_ptr<ValueTweener<float>> DOFade(const Engine::Ref<Engine::UI::CanvasGroup>& group, float endValue,
                                            float duration) {
    return To(group, &Engine::UI::CanvasGroup::Alpha, &Engine::UI::CanvasGroup::SetAlpha, endValue, duration);
}

std::shared_ptr<ValueTweener<float>> DOFade(const Engine::Ref<Engine::UI::Graphic>& graphic, float endValue,
                                            float duration) {
    return To(
        graphic, [](Engine::UI::Graphic& g) { return g.Color().a; },
        [](Engine::UI::Graphic& g, float alpha) {
            // The color is read again on each write, so a red, green or blue changed elsewhere
            // during the fade survives.
            Color color = g.Color();
            color.a = alpha;
            g.SetColor(color);
        },
        endValue, duration);
}

ColorTweener DOColor(const std::shared_ptr<Material>& material, Color endValue, int propertyId,
                     float duration) {
    // propertyId is captured by value because the lambdas outlive this call.
    return To(
        material, [propertyId](Material& m) { return m.GetColor(propertyId); },
        [propertyId](Material& m, Color value) { m.SetColor(propertyId, value); }, endValue, duration);
}

std::shared_ptr<ValueTweener<float>> DOFloat(const std::shared_ptr<Material>& material, float endValue,
                                             int propertyId, float duration) {
    return To(
        material, [propertyId](Material& m) { return m.GetFloat(propertyId); },
        [propertyId](Material& m, float value) { m.SetFloat(propertyId, value); }, endValue, duration);
}

}  // namespace Tween
