#pragma once
// A scene component drawn by the debug GUI while it is enabled and active.
#include "debug_gui/immediate_gui.h"
#include "engine/objects/component.h"

namespace DebugGui {

class GuiBehaviour : public Engine::Behaviour, public IGuiDrawer {
  protected:
    void OnEnable() override { ImmediateGui::Add(*this); }
    // Also runs before the component is destroyed.
    void OnDisable() override { ImmediateGui::Remove(*this); }
};

}  // namespace DebugGui
