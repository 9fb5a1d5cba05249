/*
 * Answers what minimum, preferred or flexible size an object has by weighing all its enabled
 * layout elements. The highest priority with a non-negative value wins, and among equals the
 * largest value does. Objects without a usable value report 0.
 */
#include <climits>

#include "engine/math/mathf.h"
#include "engine/objects/game_object.h"
#include "engine/ui/layout.h"

namespace Engine::UI::LayoutUtility {

namespace {
template <class Property>
float GetLayoutProperty(const RectTransform& rect, Property property, float defaultValue) {
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (const auto& c : rect.GameObject().Components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
        const int priority = element->LayoutPriority();
        if (priority < maxPriority) continue;
        const float prop = property(*element);
        // Negative means not specified, and it is skipped before the priority is recorded. An
        // element of priority 1 returning -1 therefore leaves an 80 from priority 0 in force.
        if (prop < 0) continue;
        // A higher priority replaces the value even by a smaller one: 50 at priority 1 beats 80 at
        // priority 0, in whichever order the components come.
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}
}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0
                                ? GetLayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                : GetLayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // Minimum and preferred may come from different elements, so the larger is taken: minimum 120
    // with preferred 100 gives 120.
    return Mathf::Max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

}  // namespace Engine::UI::LayoutUtility
