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

namespace {

// `seconds` of samples from `sample(t, noise)`, `noise` a fresh white-noise value each frame.
template <class Sample>
std::shared_ptr<Engine::AudioClip> Synth(const std::string& name, double seconds, std::uint64_t seed,
                                         Sample sample) {
    const int frames = static_cast<int>(seconds * kSoundRate);
    std::vector<float> out(frames);
    Random random(seed);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        out[i] = static_cast<float>(sample(t, random.Next() * 2 - 1));
    }
    return Clip(name, std::move(out));
}

// A sine whose frequency follows `hz(t)`, integrated frame by frame.
template <class Frequency>
class Glide {
  public:
    explicit Glide(Frequency hz) : _hz(hz) {}
    double operator()(double t) {
        _phase += kTau * _hz(t) / kSoundRate;
        return std::sin(_phase);
    }

  private:
    Frequency _hz;
    double _phase = 0;
};

}  // namespace

std::shared_ptr<Engine::AudioClip> AppearanceSound(const std::string& kind) {
    if (kind == "Landing") {
        // A soft, round thump on the floor.
        Glide thump([](double t) { return 55 + 70 * std::exp(-t * 18); });
        double dust = 0;
        return Synth("Landing", 0.45, 0x1a4d, [=](double t, double noise) mutable {
            dust += 0.2 * (noise - dust);
            return std::min(1.0, t * 400) * (thump(t) * std::exp(-t * 9) + 0.5 * dust * std::exp(-t * 25));
        });
    }
    if (kind == "Chewing") {
        // Three wet chews.
        Glide chew([](double t) { return 180 + 60 * std::sin(kTau * 3.3 * t); });
        double wet = 0;
        return Synth("Chewing", 0.9, 0xc4e3, [=](double t, double noise) mutable {
            const double local = std::fmod(t, 0.3);
            wet += 0.15 * (noise - wet);
            const double envelope = std::sin(std::numbers::pi * std::min(1.0, local / 0.22));
            return envelope * envelope * (0.6 * chew(t) + 1.4 * wet);
        });
    }
    if (kind == "InflateGum") {
        // Air filling the bubble: a breathy tone rising.
        Glide air([](double t) { return 160 + 260 * t; });
        double breath = 0;
        return Synth("InflateGum", 1.2, 0x1f1a, [=](double t, double noise) mutable {
            breath += 0.05 * (noise - breath);
            const double envelope = std::min(1.0, t * 4) * std::min(1.0, (1.2 - t) * 8);
            return envelope * (0.35 * air(t) + 2.5 * breath);
        });
    }
    if (kind == "BlowUpGum") {
        // The last big puff: a stretchy, wobbling "bwoop" going up.
        Glide stretch([](double t) { return 220 + 330 * t + 25 * std::sin(kTau * 11 * t); });
        return Synth("BlowUpGum", 0.6, 0xb10e, [=](double t, double) mutable {
            const double envelope = std::min(1.0, t * 30) * std::exp(-t * 3.5);
            const double s = stretch(t);
            return envelope * (s + 0.3 * s * s * s);
        });
    }
    if (kind == "BubblePop") {
        // A bright pop and a short snap of gum.
        Glide snap([](double t) { return 300 + 900 * std::exp(-t * 40); });
        return Synth("BubblePop", 0.25, 0x909, [=](double t, double noise) mutable {
            return std::min(1.0, t * 3000) * (noise * std::exp(-t * 60) + 0.7 * snap(t) * std::exp(-t * 22));
        });
    }
    if (kind == "Fall") {
        // A slide whistle going down, ending in a little bump.
        Glide whistle([](double t) { return 900 - 1100 * t; });
        Glide bump([](double t) { return 90 + 40 * std::exp(-t * 20); });
        return Synth("Fall", 0.7, 0xfa11, [=](double t, double) mutable {
            const double slide = t < 0.55 ? std::sin(std::numbers::pi * t / 0.55) * whistle(t) : 0.0;
            const double landing = t > 0.5 ? bump(t - 0.5) * std::exp(-(t - 0.5) * 14) : 0.0;
            return 0.5 * slide + landing;
        });
    }
    // "Stunned": little bells going round the pet's head.
    return Synth("Stunned", 2.0, 0x57a2, [](double t, double) {
        constexpr double kNotes[] = {1568, 1976, 2349, 1976};
        const int index = static_cast<int>(t / 0.25) % 4;
        const double local = std::fmod(t, 0.25);
        const double f = kNotes[index];
        return std::min(1.0, local * 500) * std::exp(-local * 9) *
               (std::sin(kTau * f * local) + 0.25 * std::sin(kTau * 2.7 * f * local));
    });
}

const std::vector<std::string>& AppearanceSoundNames() {
    static const std::vector<std::string> names = {"Landing",   "Chewing", "InflateGum", "BlowUpGum",
                                                   "BubblePop", "Fall",    "Stunned"};
    return names;
}

void WriteSounds(Output& output) {
    for (const char* environment : {"Room", "MakeupRoom", "DressRoom", "FinalRoom"})
        output.Sound(std::string("Sounds/Ambient/") + environment,
                     std::string("sounds/ambient_") + environment + ".wav", *AmbientLoop(environment));
    output.Sound("Sounds/Squish", "sounds/squish.wav", *SquishSound(0));
    output.Sound("Sounds/SquishHigh", "sounds/squish_high.wav", *SquishSound(1));
    output.Sound("Sounds/Slap", "sounds/slap.wav", *SlapSound());
    for (const auto& kind : AppearanceSoundNames())
        output.Sound("Sounds/Appearance/" + kind, "sounds/appearance_" + kind + ".wav",
                     *AppearanceSound(kind));
}

}  // namespace PetContent
