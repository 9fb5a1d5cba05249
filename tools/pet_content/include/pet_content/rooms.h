#pragma once
// The rooms of the main scene, one model each, named after the environments they stand for
// (Room, MakeupRoom, DressRoom, FinalRoom): soft-coloured furniture lit by "Mooble/Lit", a
// "PetSpot" node where the pet stands (at the origin, facing +z), and the camera framings as
// nodes "CameraKeypoint/<framing>" (looking down their -z, extras "fov" in degrees and
// "duration" in seconds).
#include "pet_content/output.h"

namespace PetContent {

Scene MakeRoom(const std::string& environment);
void WriteRooms(Output& output);

}  // namespace PetContent
