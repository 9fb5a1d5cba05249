#include "pet_content/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace PetContent {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kLoopSeconds = 12;

// splitmix64: the same numbers on every machine, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : _state(seed) {}
    double Next() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t _state;
};

// A frequency moved to the nearest one that completes whole cycles in the loop.
double Looping(double hz) {
    return std::max(1.0, std::round(hz * kLoopSeconds)) / kLoopSeconds;
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, std::vector<float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0 ? 0.7f / peak : 0.0f;
    for (float& s : samples) s *= gain;
    auto clip = Engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, kSoundRate, false);
    clip->SetData(samples, 0);
    return clip;
}

struct Mood {
    std::vector<double> chord;     // MIDI notes of the pad
    std::vector<double> twinkles;  // notes the music box picks from
    double twinkleCount;           // per loop
    double brightness;             // share of the second harmonic
    double wind;                   // loudness of the soft breeze
    double birds;                  // chirps per loop
};

Mood MoodOf(const std::string& environment) {
    if (environment == "MakeupRoom") return {{53, 57, 60, 64}, {72, 74, 77, 79, 81, 84}, 10, 0.3, 0.0, 0};
    if (environment == "DressRoom") return {{55, 59, 62, 66}, {67, 71, 74, 76, 79}, 7, 0.2, 0.0, 0};
    if (environment == "FinalRoom") return {{48, 55, 60, 64}, {72, 76, 79, 84}, 5, 0.25, 0.25, 9};
    return {{48, 52, 55, 59}, {67, 69, 72, 74, 76, 79}, 6, 0.15, 0.0, 0};  // the bedroom: calm C major
}

}  // namespace

std::shared_ptr<Engine::AudioClip> AmbientLoop(const std::string& environment) {
    const Mood mood = MoodOf(environment);
    const int frames = static_cast<int>(kLoopSeconds * kSoundRate);
    std::vector<double> out(frames, 0.0);
    std::uint64_t seed = 1469598103934665603ull;
    for (unsigned char c : environment) seed = (seed ^ c) * 1099511628211ull;
    Random random(seed);
    // The pad: each chord note with a slow swell of its own, two cycles of breathing per loop.
    for (std::size_t n = 0; n < mood.chord.size(); ++n) {
        const double f = Looping(Midi(mood.chord[n])), f2 = Looping(2 * Midi(mood.chord[n]) + 0.7);
        const double swell = static_cast<double>(n % 2 + 1) / kLoopSeconds, phase = random.Next() * kTau;
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSoundRate;
            const double level = 0.6 + 0.4 * std::sin(kTau * swell * t + phase);
            out[i] += level * (std::sin(kTau * f * t) + mood.brightness * std::sin(kTau * f2 * t)) * 0.25;
        }
    }
    // Music-box twinkles: a bright sine with a quick decay; tails past the end wrap to the start.
    for (int k = 0; k < static_cast<int>(mood.twinkleCount); ++k) {
        const double start =
            (static_cast<double>(k) + random.Next() * 0.6) * kLoopSeconds / mood.twinkleCount;
        const double f = Midi(mood.twinkles[static_cast<std::size_t>(random.Next() * mood.twinkles.size())]);
        const int begin = static_cast<int>(start * kSoundRate);
        for (int j = 0; j < static_cast<int>(1.6 * kSoundRate); ++j) {
            const double t = static_cast<double>(j) / kSoundRate;
            const double envelope = std::min(1.0, t * 200) * std::exp(-t * 3.2);
            out[(begin + j) % frames] +=
                0.22 * envelope * (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 3 * f * t));
        }
    }
    // A breeze: many quiet partials of whole cycles with random phases, swelling gently.
    if (mood.wind > 0)
        for (int p = 0; p < 48; ++p) {
            const double f = Looping(150 + random.Next() * 650), phase = random.Next() * kTau;
            for (int i = 0; i < frames; ++i) {
                const double t = static_cast<double>(i) / kSoundRate;
                out[i] += mood.wind * 0.04 * (0.6 + 0.4 * std::sin(kTau * t / kLoopSeconds)) *
                          std::sin(kTau * f * t + phase);
            }
        }
    // Birds: short chirps that glide up, two or three notes each.
    for (int b = 0; b < static_cast<int>(mood.birds); ++b) {
        const int begin = static_cast<int>((static_cast<double>(b) + random.Next() * 0.5) * kLoopSeconds /
                                           mood.birds * kSoundRate);
        const double base = 2200 + random.Next() * 1400;
        for (int note = 0; note < 3; ++note) {
            const int at = begin + note * static_cast<int>(0.11 * kSoundRate);
            double phase = 0;
            for (int j = 0; j < static_cast<int>(0.08 * kSoundRate); ++j) {
                const double t = static_cast<double>(j) / kSoundRate;
                phase += kTau * (base + 9000 * t) / kSoundRate;
                out[(at + j) % frames] += 0.12 * std::sin(std::numbers::pi * t / 0.08) * std::sin(phase);
            }
        }
    }
    return Clip("Ambient" + environment, std::vector<float>(out.begin(), out.end()));
}

std::shared_ptr<Engine::AudioClip> SquishSound(int variant) {
    // A wet, bouncy "bloop": a sine gliding down with a jelly wobble, over soft filtered noise.
    const double seconds = 0.42, high = variant == 0 ? 340 : 420, low = variant == 0 ? 150 : 190;
    const int frames = static_cast<int>(seconds * kSoundRate);
    std::vector<float> out(frames);
    Random random(0x5a15 + static_cast<std::uint64_t>(variant));
    double phase = 0, noise = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double glide = low + (high - low) * std::exp(-t * 9);
        phase += kTau * glide * (1 + 0.06 * std::sin(kTau * 17 * t)) / kSoundRate;
        const double envelope = std::min(1.0, t * 120) * std::exp(-t * 7.5);
        noise += 0.08 * ((random.Next() * 2 - 1) - noise);
        out[i] = static_cast<float>(envelope * (std::sin(phase) + 0.35 * std::sin(2 * phase) + 1.6 * noise));
    }
    return Clip(variant == 0 ? "Squish" : "SquishHigh", std::move(out));
}

std::shared_ptr<Engine::AudioClip> SlapSound() {
    // A soft, rubbery slap: a bright burst that dies at once, and a low thump beneath it.
    const double seconds = 0.26;
    const int frames = static_cast<int>(seconds * kSoundRate);
    std::vector<float> out(frames);
    Random random(0x51a9);
    double noise = 0, phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        noise += 0.35 * ((random.Next() * 2 - 1) - noise);
        phase += kTau * (120 + 160 * std::exp(-t * 30)) / kSoundRate;
        const double attack = std::min(1.0, t * 2000);
        out[i] = static_cast<float>(attack *
                                    (noise * std::exp(-t * 45) + 0.8 * std::sin(phase) * std::exp(-t * 16)));
    }
    return Clip("Slap", std::move(out));
}

void WriteSounds(Output& output) {
    for (const char* environment : {"Room", "MakeupRoom", "DressRoom", "FinalRoom"})
        output.Sound(std::string("Sounds/Ambient/") + environment,
                     std::string("sounds/ambient_") + environment + ".wav", *AmbientLoop(environment));
    output.Sound("Sounds/Squish", "sounds/squish.wav", *SquishSound(0));
    output.Sound("Sounds/SquishHigh", "sounds/squish_high.wav", *SquishSound(1));
    output.Sound("Sounds/Slap", "sounds/slap.wav", *SlapSound());
}

}  // namespace PetContent
