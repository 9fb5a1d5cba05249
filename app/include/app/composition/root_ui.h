#pragma once
// The root user interface: one screen-space canvas that outlives scene loads, holding the root
// navigators (screens, stack modals, modals, alerts, offers, overlay) with their templates, and the
// header bar above them. Rebuilt at every composition of the project, so a restart starts from a
// fresh tree.
#include <memory>
#include <vector>

#include "di/context.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas.h"

namespace App {

class RootUi {
  public:
    RootUi() = default;
    ~RootUi();
    RootUi(const RootUi&) = delete;
    RootUi& operator=(const RootUi&) = delete;

    // Replaces the previous tree (if any) with a new one and adds its navigator and header
    // installers to `project`; the header's components are injected once the bindings are done.
    void Build(Di::Context& project);

    Engine::Ref<Engine::UI::Canvas> Canvas() const { return _canvas; }

  private:
    void Destroy();

    Engine::Ref<Engine::UI::Canvas> _canvas;
};

}  // namespace App
