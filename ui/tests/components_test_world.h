#pragma once
// The UI world of the widget tests with a canvas to put components on, started so that every
// frame advances time.
#include <string>

#include "engine/objects/objects.h"
#include "engine/ui/text.h"
#include "widgets_test_world.h"

namespace ComponentsTest {

class World : public WidgetsTest::UiWorld {
  public:
    World() { loop.RunFrame(); }

    Engine::Ref<Engine::UI::Text> MakeLabel(const std::string& name) {
        return MakeRect(name, canvas, {0, 0, 100, 40})->GameObject().AddComponent<Engine::UI::Text>();
    }

    Engine::Ref<Engine::UI::Canvas> canvas = MakeCanvas();
};

}  // namespace ComponentsTest
