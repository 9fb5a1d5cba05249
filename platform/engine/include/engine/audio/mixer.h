#pragma once
// An audio mixer: a tree of groups under "Master", each with a volume in dB, and parameters that
// expose a group's volume by name, for code to set and read. Volumes are clamped to -80..20 dB;
// -80 dB is silence. Sound reaches the groups once playback is wired to them. Main thread only.
//
//     AudioMixer mixer("MasterMixer");
//     auto& music = mixer.AddGroup("Music");
//     mixer.ExposeVolume("musicVol", music);
//     mixer.SetFloat("musicVol", -80.0f);   // false for a name that is not exposed
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Audio {

class AudioMixer;

class AudioMixerGroup {
  public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& Name() const noexcept { return _name; }
    // Null for "Master".
    AudioMixerGroup* Parent() const noexcept { return _parent; }
    AudioMixer& Mixer() const noexcept { return *_mixer; }

    // The volume in dB: the value set through an exposed parameter, else the authored one.
    float Volume() const noexcept { return _override.value_or(_authored); }
    float AuthoredVolume() const noexcept { return _authored; }
    // Clamped; throws System::ArgumentException for a value that is not finite.
    void SetAuthoredVolume(float decibels);

  private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : _mixer(&mixer), _name(std::move(name)), _parent(parent) {}

    AudioMixer* _mixer;
    std::string _name;
    AudioMixerGroup* _parent;
    float _authored = 0.0f;
    std::optional<float> _override;
};

class AudioMixer {
  public:
    static constexpr float MinVolume = -80.0f;
    static constexpr float MaxVolume = 20.0f;
    static constexpr std::string_view MasterGroupName = "Master";

    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const noexcept { return _name; }

    AudioMixerGroup& Master() const { return *_groups.front(); }
    // A new group under `parent` (Master when null). Group names are unique within a mixer;
    // throws System::ArgumentException for a name in use or a parent of another mixer.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // Null when there is no such group.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const noexcept { return _groups; }

    // Makes the group's volume settable under `parameter`. Throws System::ArgumentException for
    // an empty name, a name in use or a group of another mixer.
    void ExposeVolume(std::string parameter, AudioMixerGroup& group);
    bool IsExposed(std::string_view parameter) const { return Find(parameter) != nullptr; }
    std::vector<std::string> ExposedParameters() const;

    // False, changing nothing, for a parameter that is not exposed. The value is clamped to the
    // volume range; a value that is not finite throws System::ArgumentException.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the group's authored volume.
    bool ClearFloat(std::string_view parameter);

    // The group's volume plus those of its parents up to Master, in dB (at least MinVolume).
    float PathVolume(const AudioMixerGroup& group) const;
    // Linear gain of a dB level: 0 at MinVolume and below, 1 at 0 dB.
    static float DecibelsToLinear(float decibels);
    static float ClampVolume(float decibels, std::string_view what);

  private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* Find(std::string_view parameter) const;
    void RequireOwn(const AudioMixerGroup& group, std::string_view what) const;

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace Engine::Audio
