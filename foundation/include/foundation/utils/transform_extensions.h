#pragma once
// The item nearest a point, for snapping after a drag.
#include <cmath>
#include <iterator>
#include <optional>
#include <ranges>

#include "engine/exceptions.h"

namespace Utils {

class TransformExtensions {
  public:
    // `positionOf` gives the world position (anything with x, y and z) of `item` and of each
    // element. The earlier of two candidates is kept only when it is strictly nearer, so on equal
    // distances the later one wins. An empty sequence throws System::InvalidOperationException.
    template <class Item, std::ranges::input_range Items, class PositionOf>
    static std::ranges::range_value_t<Items> GetClosestFromComponentItems(const Item& item,
                                                                          const Items& items,
                                                                          PositionOf positionOf) {
        const auto origin = positionOf(item);
        auto it = std::ranges::begin(items);
        auto end = std::ranges::end(items);
        if (it == end) throw System::InvalidOperationException("Sequence contains no elements");
        auto best = it;
        float bestDistance = Distance(origin, positionOf(*it));
        for (++it; it != end; ++it) {
            float distance = Distance(origin, positionOf(*it));
            if (!(bestDistance < distance)) {
                best = it;
                bestDistance = distance;
            }
        }
        return *best;
    }

  private:
    template <class A, class B>
    static float Distance(const A& a, const B& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

}  // namespace Utils
