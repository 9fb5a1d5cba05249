#pragma once
// Haptics that keep what was asked of them, for tests.
#include <vector>

#include "sdk/haptics.h"

namespace Sdk::Testing {

class RecordingHaptics final : public IHaptics {
  public:
    void Play(HapticType type) override { _played.push_back(type); }
    const std::vector<HapticType>& Played() const noexcept { return _played; }
    void Clear() { _played.clear(); }

  private:
    std::vector<HapticType> _played;
};

}  // namespace Sdk::Testing
