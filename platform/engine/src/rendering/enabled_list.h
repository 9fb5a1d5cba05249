#pragma once
// Components of one kind that are enabled, in order of enabling (cameras, mesh renderers): what
// the renderer walks each frame.
#include <vector>

#include "engine/objects/ref.h"

namespace Engine {

template <class T>
class EnabledList {
  public:
    void Add(T* component) { _items.emplace_back(component); }
    // Drops the component, and any destroyed ones with it.
    void Remove(const T* component) {
        std::erase_if(_items,
                      [component](const Ref<T>& c) { return c.Identity() == component || !c.IsAlive(); });
    }
    const std::vector<Ref<T>>& All() const noexcept { return _items; }
    std::vector<Ref<T>> Alive() const {
        std::vector<Ref<T>> alive;
        for (const auto& c : _items)
            if (c) alive.push_back(c);
        return alive;
    }

  private:
    std::vector<Ref<T>> _items;
};

}  // namespace Engine
