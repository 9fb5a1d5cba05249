#pragma once
// The tutorials' dimming frame: four panels darken everything around a hole of the target's size
// at the target's place, and `center` marks the hole. Shown at once, without animation.
//
// The template stretches `container` over the screen with its pivot at its upper-left corner;
// `left` and `right` are anchored to its left and right edges over its full height, `upper` and
// `bottom` to its top and bottom edges, pivoted at their left edges.
#include <utility>

#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"

namespace UI::Components {

class TutorialOverlay : public Engine::Behaviour {
  public:
    struct Panels {
        Engine::Ref<Engine::RectTransform> container;
        Engine::Ref<Engine::RectTransform> left;
        Engine::Ref<Engine::RectTransform> upper;
        Engine::Ref<Engine::RectTransform> right;
        Engine::Ref<Engine::RectTransform> bottom;
        Engine::Ref<Engine::RectTransform> center;
        // Framed by Test; every Show replaces it.
        Engine::Ref<Engine::RectTransform> target;
    };

    explicit TutorialOverlay(Panels panels) : _panels(std::move(panels)) {}

    // Frames the target: a hole of its own size (its size delta) centred on its bounds.
    void Show(const Engine::Ref<Engine::RectTransform>& target);
    void Hide();
    void Test() { Show(_panels.target); }

    // Sets the panel's anchored position, then its height, then its width, keeping its anchors.
    static void SetRectSizeWithCurrentAnchors(Engine::RectTransform& panel, Engine::Vector2 size,
                                              Engine::Vector2 position);

  protected:
    void Awake() override { Hide(); }

  private:
    Panels _panels;
};

}  // namespace UI::Components
