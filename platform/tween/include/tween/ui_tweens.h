#pragma once
// Tweens of UI opacity and of material properties. UI objects are held through Engine::Ref and
// materials through their shared pointer, weakly in both cases; each is the tween's target, so
// Tween::Kill(object) stops what runs on it.
#include <memory>

#include "engine/math/color.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "tween/tweener.h"

namespace Tween {

using ColorTweener = std::shared_ptr<ValueTweener<Engine::Color>>;

// The group's alpha.
std::shared_ptr<ValueTweener<float>> DOFade(const Engine::Ref<Engine::UI::CanvasGroup>& group, float endValue,
                                            float duration);
// The alpha of the graphic's colour; red, green and blue stay as they are.
std::shared_ptr<ValueTweener<float>> DOFade(const Engine::Ref<Engine::UI::Graphic>& graphic, float endValue,
                                            float duration);

// A colour or float property of a material, by Engine::Shader::PropertyToID id.
ColorTweener DOColor(const std::shared_ptr<Engine::Material>& material, Engine::Color endValue,
                     int propertyId, float duration);
std::shared_ptr<ValueTweener<float>> DOFloat(const std::shared_ptr<Engine::Material>& material,
                                             float endValue, int propertyId, float duration);

}  // namespace Tween
