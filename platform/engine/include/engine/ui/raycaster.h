#pragma once
// Raycasters find what lies under a pointer for the event system. A GraphicRaycaster on a
// canvas's object hits the canvas's graphics that are raycast targets, whose rect contains the
// point and whose filters (canvas groups that do not block raycasts, masks) let it through;
// switched off, its canvas lets every pointer through. A canvas without a raycaster receives no
// pointer events.
#include <span>
#include <vector>

#include "engine/ui/event_data.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class Canvas;

class BaseRaycaster : public UIBehaviour {
  public:
    // Appends the hits at the pointer's position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

    // Enabled raycasters in the order they were enabled.
    static std::span<BaseRaycaster* const> All();

  protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster&) = default;

    void OnEnable() override;
    void OnDisable() override;
};

class GraphicRaycaster final : public Cloneable<GraphicRaycaster, BaseRaycaster> {
  public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;

    // Skip graphics turned away from the screen.
    bool IgnoreReversedGraphics() const { return _ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool ignore) { _ignoreReversedGraphics = ignore; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

  private:
    bool _ignoreReversedGraphics = true;
};

}  // namespace Engine::UI
