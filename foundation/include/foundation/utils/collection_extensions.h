#pragma once
// A uniformly random element, by the engine's random integer.
#include <iterator>
#include <ranges>

#include "engine/exceptions.h"
#include "engine/random.h"

namespace Utils::CollectionExtensions {

// A collection with a known count.
template <std::ranges::sized_range C>
decltype(auto) GetRandom(C& source) {
    auto count = static_cast<int>(std::ranges::size(source));
    if (count == 0) throw System::IndexOutOfRangeException();
    int index = Engine::Random::Range(0, count);
    return *std::next(std::ranges::begin(source), index);
}

// A plain sequence: counted by walking it, then walked again to the index.
template <std::ranges::input_range S>
requires(!std::ranges::sized_range<S>) auto GetRandom(S& source) {
    int count = 0;
    for (auto it = std::ranges::begin(source); it != std::ranges::end(source); ++it) ++count;
    if (count == 0) throw System::IndexOutOfRangeException();
    int index = Engine::Random::Range(0, count);
    auto it = std::ranges::begin(source);
    std::advance(it, index);
    return *it;
}

}  // namespace Utils::CollectionExtensions
