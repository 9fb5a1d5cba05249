#pragma once
// UI rects for the UI benchmarks, placed from their parent's bottom-left corner.
#include <string>

#include "engine/objects/objects.h"

namespace Bench {

inline Engine::Ref<Engine::RectTransform> PlaceRect(const std::string& name, Engine::Transform& parent,
                                                    Engine::Vector2 position, Engine::Vector2 size) {
    auto rect = Engine::GameObject::CreateRect(name, parent)->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

}  // namespace Bench
