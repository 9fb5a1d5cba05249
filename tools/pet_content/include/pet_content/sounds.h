#pragma once
// Sounds made by synthesis, the same samples on every run: an ambient loop per room (soft chords
// and twinkles whose every partial completes whole cycles over the loop, so the end meets the
// start without a click), the squish and slap of the jelly body and the first appearance's effects.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "pet_content/output.h"

namespace PetContent {

inline constexpr int kSoundRate = 22050;

std::shared_ptr<Engine::AudioClip> AmbientLoop(const std::string& environment);
std::shared_ptr<Engine::AudioClip> SquishSound(int variant);
std::shared_ptr<Engine::AudioClip> SlapSound();
// The effects of the pet's first appearance, by the names of AppearanceSoundNames(): the landing,
// the chewing, the gum inflating and blown up, the bubble's pop, the fall and the stunned bells.
std::shared_ptr<Engine::AudioClip> AppearanceSound(const std::string& kind);
const std::vector<std::string>& AppearanceSoundNames();

void WriteSounds(Output& output);

}  // namespace PetContent
