#pragma once
// A UI world for the widget and helper tests: a virtual loop with scenes, scripted input, the input
// and event systems and a 1000 x 1000 screen, with builders for canvases and rects placed by
// their screen rects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/objects.h"
#include "engine/rendering/display_size.h"
#include "engine/testing/ui_driver.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/screen.h"

namespace WidgetsTest {

class UiWorld : public ::testing::Test {
public:
    UiWorld() { Engine::Screen::SetSize(1000, 1000); }
    ~UiWorld() override {
        Engine::Screen::Reset();
        Engine::DisplaySize::Reset();
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Input::InputSystem input{loop.Loop(), script};
    Engine::UI::EventSystem events{loop.Loop()};
    Engine::Testing::UiDriver ui{loop, *script};

    // A screen-space canvas with a raycaster.
    Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name = "Canvas") {
        auto object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto canvas = object->AddComponent<Engine::UI::Canvas>();
        object->AddComponent<Engine::UI::GraphicRaycaster>();
        return canvas;
    }

    // A rect covering `area` of its parent's rect, measured from the parent's bottom-left corner,
    // with its pivot there too (so its anchored position is the area's corner).
    static Engine::Ref<Engine::RectTransform> MakeRect(const std::string& name, Engine::Transform& parent,
                                                       Engine::Rect area) {
        auto object = Engine::GameObject::CreateRect(name, parent);
        auto rect = object->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(area.Size());
        rect->SetAnchoredPosition(area.Position());
        return rect;
    }
    template <class T>
    static Engine::Ref<Engine::RectTransform> MakeRect(const std::string& name, const Engine::Ref<T>& parent,
                                                       Engine::Rect area) {
        if constexpr (std::is_base_of_v<Engine::Transform, T>)
            return MakeRect(name, static_cast<Engine::Transform&>(*parent), area);
        else
            return MakeRect(name, parent->Transform(), area);
    }
    // The same with the pivot at the centre: the anchored position is the area's centre.
    template <class Parent>
    static Engine::Ref<Engine::RectTransform> MakeCentredRect(const std::string& name, const Parent& parent,
                                                              Engine::Rect area) {
        auto rect = MakeRect(name, parent, area);
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(area.Center());
        return rect;
    }

    template <class Parent>
    static Engine::Ref<Engine::UI::Button> MakeButton(const std::string& name, const Parent& parent, Engine::Rect area) {
        auto rect = MakeRect(name, parent, area);
        rect->GameObject().template AddComponent<Engine::UI::Image>();
        return rect->GameObject().template AddComponent<Engine::UI::Button>();
    }
};

}  // namespace WidgetsTest
