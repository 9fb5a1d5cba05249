#pragma once
// The engine's UI test world (virtual loop, scenes, scripted input, event system, a 1000 x 1000
// screen and rect builders), with what the widget and helper tests add to it.
#include "engine/testing/ui_world.h"

namespace WidgetsTest {

class UiWorld : public UiTest::UiWorld {
  public:
    Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name = "Canvas") {
        return UiTest::UiWorld::MakeCanvas(name);
    }

    // A rect covering `area` of its parent's rect with its pivot at its centre: its anchored
    // position is the area's centre.
    template <class Parent>
    static Engine::Ref<Engine::RectTransform> MakeCentredRect(const std::string& name, const Parent& parent,
                                                              Engine::Rect area) {
        auto rect = MakeRect(name, parent, area);
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(area.Center());
        return rect;
    }
};

}  // namespace WidgetsTest
