/*
 * Turns the spinner image about its z axis, scaled by frame time so that the speed does not depend
 * on the frame rate.
 */
#include "ui/components/spin_animation_ui.h"

#include "engine/math/vector3.h"
#include "engine/objects/transform.h"
#include "engine/time.h"

namespace UI::Components {

void SpinAnimationUI::Update() {
    spinnerImage->Transform().Rotate(Engine::Vector3(0, 0, 1), speed * Engine::Time::DeltaTime());
}

}  // namespace UI::Components
