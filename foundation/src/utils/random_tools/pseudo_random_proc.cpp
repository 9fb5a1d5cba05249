/*
 * Random hits whose likelihood grows with each miss in a row.
 */
#include "foundation/utils/random_tools/pseudo_random_proc.h"

#include "engine/random.h"

namespace Utils::RandomTools {

PseudoRandomProc::PseudoRandomProc(float defaultChance, RandomValue random)
    : _defaultChance(defaultChance),
      _random(random ? std::move(random) : RandomValue(&Engine::Random::Value)) {}

bool PseudoRandomProc::Proc(float chance) {
    // With a chance of 0.25 after a hit, the threshold is 0.25, then about 0.33, then 0.44.
    float threshold = chance / _prevChance;
    bool hit = _random() <= threshold;
    _prevChance = hit ? 1.0f : (1.0f - chance) * _prevChance;
    return hit;
}

}  // namespace Utils::RandomTools
