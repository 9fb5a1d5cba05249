#pragma once
// A chance roll whose chance rises after every miss and falls back after a hit, so long runs of
// misses cannot happen: after k - 1 misses the threshold is chance / (1 - chance)^(k - 1).
#include <functional>

namespace Utils::RandomTools {

class PseudoRandomProc {
  public:
    // Gives a number between 0 and 1, both included; the engine's random value by default.
    using RandomValue = std::function<float()>;

    explicit PseudoRandomProc(float defaultChance, RandomValue random = {});

    bool Proc() { return Proc(_defaultChance); }
    // Rolls with `chance`; the default chance stays as it is. Rolls of both forms share the
    // raised chance.
    bool Proc(float chance);
    void Reset() { _prevChance = 1; }
    void Reset(float defaultChance) {
        _defaultChance = defaultChance;
        _prevChance = 1;
    }

  private:
    float _prevChance = 1;
    float _defaultChance;
    RandomValue _random;
};

}  // namespace Utils::RandomTools
