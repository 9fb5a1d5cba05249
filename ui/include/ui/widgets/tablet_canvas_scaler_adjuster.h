#pragma once
// On a tablet, makes the canvas scaler on its object match the screen's height rather than its
// width, so that a layout made for tall phones keeps its vertical fit on a squarer screen.
#include "engine/objects/component.h"

namespace UI::Widgets {

class TabletCanvasScalerAdjuster : public Engine::Cloneable<TabletCanvasScalerAdjuster> {
  protected:
    void Awake() override;
};

}  // namespace UI::Widgets
