#pragma once
// The pet's two animator controllers, face and body, as animator-controller documents. Both know
// every reaction trigger (the reactions send each to both, except "Blink": face only) and the bool
// "Loop"; the face also has the float "JawOpen", the voice's jaw opening.
//
// Layers: 0 "Base" (reactions: every trigger leads from any state to its reaction, which repeats
// while "Loop" is set and else fades back to "Idle"), 1 "Talking" (three looping talk states on
// the triggers "Talking1..3", shown by the layer's weight, 0 by default). The face adds 2 "Mouth"
// (additive: "JawOpen" above a threshold opens the mouth) and 3 "Blink" (additive: a blink every
// few seconds, and at once on the trigger).
#include <string>
#include <vector>

#include "json/value.h"
#include "pet_content/output.h"

namespace PetContent {

// The reaction triggers, in their enumeration order.
const std::vector<std::string>& TriggerNames();
inline constexpr float kIdleLength = 2.5f;
inline constexpr float kBlinkPeriod = 4.5f;

Json::Value FaceController();
Json::Value BodyController();
// The gum bubble of the pet's first appearance: "Tucked" (in the mouth), "Greet_BlowingGum",
// "Blown" and "Greet_Trapped" (repeating while "Loop" is set); the other "Greet_" triggers tuck it.
Json::Value GumController();

// "Pet/Animator/Face" and "Pet/Animator/Body".
void WriteControllers(Output& output);

}  // namespace PetContent
