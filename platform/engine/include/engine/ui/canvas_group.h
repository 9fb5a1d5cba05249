#pragma once
// Group switches for a subtree: opacity, whether its selectables accept input, and whether its
// graphics catch raycasts. Nested groups multiply their alphas and AND their switches, up to and
// including the first group that ignores its parent groups; disabled groups do not count.
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class CanvasGroup final : public Cloneable<CanvasGroup, UIBehaviour>, public ICanvasRaycastFilter {
  public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    // Kept as set; the combined alpha clamps to 0..1.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // The combined effect of the groups on `object` and above it.
    static float GroupAlpha(const Engine::GameObject& object);
    static bool GroupsAllowInteraction(const Engine::GameObject& object);
    static bool GroupsBlockRaycasts(const Engine::GameObject& object);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Changed();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine::UI
