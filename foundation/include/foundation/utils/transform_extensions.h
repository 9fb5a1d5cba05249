#pragma once
// The item nearest a point, for snapping after a drag; finding an object by name below another.
#include <cmath>
#include <iterator>
#include <optional>
#include <ranges>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/math/vector3.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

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

    // The same rule for scene objects by their world positions: `items` holds transforms or other
    // components (as Engine::Ref handles or pointers); an absent one throws as a use would.
    template <std::ranges::input_range Items>
    static std::ranges::range_value_t<Items> GetClosestFromTransformItems(const Engine::Transform& item,
                                                                          const Items& items) {
        return GetClosestFromComponentItems(item, items,
                                            [](const auto& thing) { return WorldPosition(thing); });
    }
    template <std::ranges::input_range Items>
    static std::ranges::range_value_t<Items> GetClosestFromComponentItems(const Engine::Transform& item,
                                                                          const Items& items) {
        return GetClosestFromTransformItems(item, items);
    }

    // The object itself or the first of its active descendants, depth-first in sibling order,
    // named exactly `withName`; absent when there is none.
    static Engine::Ref<Engine::GameObject> GetChildObject(const Engine::GameObject& object,
                                                          std::string_view withName) {
        Engine::Ref<Engine::GameObject> found;
        object.VisitTree(false, [&found, withName](Engine::Component& component) {
            auto* transform = dynamic_cast<Engine::Transform*>(&component);
            if (!transform || transform->Name() != withName) return true;
            found = Engine::Ref<Engine::GameObject>(transform->GameObject());
            return false;
        });
        return found;
    }

  private:
    template <class A, class B>
    static float Distance(const A& a, const B& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    static Engine::Vector3 WorldPosition(const Engine::Component& component) {
        return component.Transform().Position();
    }
    template <class T>
    static Engine::Vector3 WorldPosition(const Engine::Ref<T>& handle) {
        return WorldPosition(*handle);
    }
    template <class T>
    static Engine::Vector3 WorldPosition(const T* pointer) {
        if (!pointer) throw System::ArgumentNullException("An item to compare is null");
        return WorldPosition(*pointer);
    }
};

}  // namespace Utils
