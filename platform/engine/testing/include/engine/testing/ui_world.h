/*
 * Base fixture that gives each UI test its own loop, input, event system and finger driver, all
 * joined to that one loop. Gestures made through the driver go into the script, which the input
 * system reads as frames run. The builders rest on each other, button on image on rect, so
 * placement is worked out in one spot.
 */
#pragma once
// A UI world for tests: a virtual loop with scenes, scripted input, the input and event systems, a
// 1000 x 1000 screen, and builders for canvases and widgets placed by their screen rects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/objects.h"
#include "engine/testing/ui_driver.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/screen.h"

namespace UiTest {

class UiWorld : public ::testing::Test {
  public:
    // The screen size is global, not part of the fixture, so the destructor has to put it back or
    // it would leak into the next test.
    UiWorld() { Engine::Screen::SetSize(1000, 1000); }
    ~UiWorld() override { Engine::Screen::Reset(); }

    // Declared first because the members below take its loop in their constructors. Destruction
    // runs in reverse, so the loop also outlives them; keep this order.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    // Shared by the input system and the driver below, so it must be built before both.
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Input::InputSystem input{loop.Loop(), script};
    Engine::UI::EventSystem events{loop.Loop()};
    Engine::Testing::UiDriver ui{loop, *script};

    // A screen-space canvas with a raycaster.
    Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto canvas = object->AddComponent<Engine::UI::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        object->AddComponent<Engine::UI::GraphicRaycaster>();
        return canvas;
    }

    // A rect covering `area` of its parent's rect, measured from the parent's bottom-left corner
    // (screen pixels directly below a canvas of scale 1).
    static Engine::Ref<Engine::RectTransform> MakeRect(const std::string& name, Engine::Transform& parent,
                                                       Engine::Rect area) {
        auto object = Engine::GameObject::CreateRect(name, parent);
        auto rect = object->GetComponent<Engine::RectTransform>();
        // With anchors and pivot all at the bottom-left corner, the size delta is the plain size
        // and the anchored position the plain offset: an area at (100, 200) of 50 x 30 covers x
        // 100 to 150 and y 200 to 230 of the parent.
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
        // A transform is the parent itself; anything else, such as a canvas or an image, is asked
        // for its transform.
        if constexpr (std::is_base_of_v<Engine::Transform, T>)
            return MakeRect(name, static_cast<Engine::Transform&>(*parent), area);
        else
            return MakeRect(name, parent->Transform(), area);
    }

    template <class Parent>
    static Engine::Ref<Engine::UI::Image> MakeImage(const std::string& name, const Parent& parent,
                                                    Engine::Rect area) {
        return MakeRect(name, parent, area)->GameObject().template AddComponent<Engine::UI::Image>();
    }

    template <class Parent>
    static Engine::Ref<Engine::UI::Button> MakeButton(const std::string& name, const Parent& parent,
                                                      Engine::Rect area) {
        // The button shares the image's object, so the image's rect is the button's too.
        auto image = MakeImage(name, parent, area);
        return image->GameObject().template AddComponent<Engine::UI::Button>();
    }
};

}  // namespace UiTest
