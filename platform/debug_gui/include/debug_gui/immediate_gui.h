#pragma once
// The immediate-mode debug GUI: whatever registers a drawer is asked once a frame, after the
// updates, to draw its controls (debug_gui/gui.h); what they draw goes over the whole frame through
// the engine's screen overlay. The GUI reads the first touch (else the mouse) of the engine's
// input, and runs on the current player loop only while a drawer is registered.
namespace DebugGui {

class IGuiDrawer {
  public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGUI() = 0;
};

class ImmediateGui {
  public:
    // A drawer stays registered until it is removed; removing one that is not there does nothing.
    static void Add(IGuiDrawer& drawer);
    static void Remove(IGuiDrawer& drawer);
    static bool Has(const IGuiDrawer& drawer);
};

}  // namespace DebugGui
