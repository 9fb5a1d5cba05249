#pragma once
// Keeps a rect's width within bounds that differ between phones and tablets, every frame while
// enabled (so a rotation takes the other pair from the next frame). A negative bound is no bound.
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class TabletWidthClamper final : public Engine::Cloneable<TabletWidthClamper> {
  public:
    TabletWidthClamper() = default;
    TabletWidthClamper(const TabletWidthClamper&) = default;

    Engine::Ref<Engine::RectTransform> rectTransform;
    float phoneMaxWidth = -1;
    float tabletMaxWidth = -1;
    float phoneMinWidth = -1;
    float tabletMinWidth = -1;

    // The rect's current width clamped to the bounds of this device's kind; the minimum is tested
    // first, so with min above max every width below min gives min and any other gives max.
    float Width() const;

  protected:
    void Update() override;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
