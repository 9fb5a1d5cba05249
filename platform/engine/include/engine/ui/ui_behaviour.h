#pragma once
// Base of the UI components: a behaviour on an object with a RectTransform, told when the canvas
// groups above it change.
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"

namespace Engine::UI {

class CanvasGroup;

class UIBehaviour : public Behaviour {
  public:
    // Enabled and active in the hierarchy.
    bool IsActive() const { return IsActiveAndEnabled(); }
    // The object's RectTransform; throws System::InvalidOperationException for an object with a
    // plain Transform.
    Engine::RectTransform& RectTransform() const;

  protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;

    // A canvas group on this object or above it changed its interactable, blocks-raycasts or
    // ignore-parent switch, or was enabled or disabled.
    virtual void OnCanvasGroupChanged() {}
    // A canvas on this object or above it was enabled or disabled.
    virtual void OnCanvasHierarchyChanged() {}

    // Stores the value; true when it differed (setters then mark what depends on it).
    template <class T>
    static bool SetProperty(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

  private:
    friend class CanvasGroup;
    friend class Canvas;
    // Calls the hook on every enabled UIBehaviour of the subtree of `root`.
    static void NotifyCanvasGroupChanged(Engine::GameObject& root);
    static void NotifyCanvasHierarchyChanged(Engine::GameObject& root);
};

}  // namespace Engine::UI
