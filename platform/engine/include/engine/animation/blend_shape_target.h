#pragma once
// What an animator drives blend-shape weights through: a renderer of a mesh with blend shapes
// implements it next to its component base, and the animator finds it on the curve's object.
#include <string_view>

namespace Engine {

class IBlendShapeTarget {
  public:
    virtual ~IBlendShapeTarget() = default;

    virtual void SetBlendShapeWeight(int index, float weight) = 0;
    // The weight before animation (taken as the rest value); 0 unless told.
    virtual float GetBlendShapeWeight(int index) const {
        (void)index;
        return 0;
    }
    // The index of the blend shape of that name, -1 when there is none: curves may name a blend
    // shape instead of giving its index.
    virtual int GetBlendShapeIndex(std::string_view name) const {
        (void)name;
        return -1;
    }
};

}  // namespace Engine
