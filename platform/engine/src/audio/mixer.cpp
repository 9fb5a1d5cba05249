/*
 * Keeps a tree of volume groups, measured in decibels, and lets callers steer chosen groups
 * through named parameters. The master is created with the mixer, and a group added later hangs
 * below a group of the same mixer, so a walk up the parents ends at the master. A parameter holds
 * no value of its own: setting or clearing it changes the override on its group, and two
 * parameters exposed on one group therefore share that override.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/exceptions.h"

namespace Engine::Audio {

void AudioMixerGroup::SetAuthoredVolume(float decibels) {
    _authored = AudioMixer::ClampVolume(decibels, "the volume of group \"" + _name + "\"");
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    _groups.push_back(
        std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::string(MasterGroupName), nullptr)));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (name.empty()) throw System::ArgumentException("A group of mixer \"" + _name + "\" needs a name");
    if (FindGroup(name))
        throw System::ArgumentException("Mixer \"" + _name + "\" already has a group \"" + name + "\"");
    if (parent) RequireOwn(*parent, "the parent of group \"" + name + "\"");
    // Groups are held by pointer, so the reference returned here, the parent links and the exposed
    // entries stay valid when the list grows.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(
        new AudioMixerGroup(*this, std::move(name), parent ? parent : &Master())));
    return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups)
        if (group->Name() == name) return group.get();
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
    if (parameter.empty())
        throw System::ArgumentException("An exposed parameter of mixer \"" + _name + "\" needs a name");
    if (Find(parameter))
        throw System::ArgumentException("Mixer \"" + _name + "\" already exposes \"" + parameter + "\"");
    RequireOwn(group, "the group of parameter \"" + parameter + "\"");
    _exposed.push_back({std::move(parameter), &group});
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& exposed : _exposed) names.push_back(exposed.name);
    return names;
}

// An unknown parameter gives false before the value is looked at; a known one with a value that is
// not finite throws and leaves the override as it was.
bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* exposed = Find(parameter);
    if (!exposed) return false;
    exposed->group->_override =
        ClampVolume(decibels, "the value of parameter \"" + std::string(parameter) + "\"");
    return true;
}

// When the parameter is unknown, the output argument is left untouched.
bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* exposed = Find(parameter);
    if (!exposed) return false;
    decibels = exposed->group->Volume();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* exposed = Find(parameter);
    if (!exposed) return false;
    exposed->group->_override.reset();
    return true;
}

// Decibels add where linear gains multiply: -6 under -10 under a master at 0 gives -16. The sum is
// held at the floor but has no upper limit here.
float AudioMixer::PathVolume(const AudioMixerGroup& group) const {
    float sum = 0.0f;
    for (const AudioMixerGroup* g = &group; g; g = g->Parent()) sum += g->Volume();
    return std::max(sum, MinVolume);
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // The floor means silence, so it maps to exactly 0 and not to a tiny gain. Above it, 20 dB is
    // a factor of 10.
    if (decibels <= MinVolume) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::ClampVolume(float decibels, std::string_view what) {
    // Checked before clamping, because a NaN would pass through the clamp unchanged.
    if (!std::isfinite(decibels))
        throw System::ArgumentException(std::string(what) + " is not a finite number of decibels");
    return std::clamp(decibels, MinVolume, MaxVolume);
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
    for (const auto& exposed : _exposed)
        if (exposed.name == parameter) return &exposed;
    return nullptr;
}

void AudioMixer::RequireOwn(const AudioMixerGroup& group, std::string_view what) const {
    if (&group.Mixer() != this)
        throw System::ArgumentException(std::string(what) + " belongs to mixer \"" + group.Mixer().Name() +
                                        "\", not \"" + _name + "\"");
}

}  // namespace Engine::Audio
