#pragma once
// The chewing gum of the pet's first appearance and the little effects around it: the bubble the
// pet blows (a glossy hot-pink ball whose back touches the lips, at the origin, and that grows along +z),
// its soft-body connections (fixed where it leaves the lips) and animator, the gum lying on the
// floor after the burst, and the pieces the effects are made of (a puffy star, a dust puff, a gum
// crumb).
#include "pet_content/gltf_export.h"
#include "pet_content/output.h"

namespace PetContent {

// The bubble's mesh node, which the gum's animator scales.
inline constexpr char kGumMeshNode[] = "GumMesh";
inline constexpr float kGumRadius = 0.36f, kGumLift = 0.03f;

Geometry MakeGumBubble();
Scene MakeGumScene();

// "Gum/Model", "Gum/BakedConnections", "Gum/Animator", "Gum/FloorModel", "Effects/Star",
// "Effects/Puff" and "Effects/GumBit"; each model's material also as "<model address>Material".
void WriteGum(Output& output);

}  // namespace PetContent
