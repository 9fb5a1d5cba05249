/*
 * Builds popup modals and the queues that show them purely in code, so a test can open a modal
 * without any asset. ModalTemplate creates the objects when a screen is instantiated, hands them
 * to the modal through its setters and then lets the caller add its own content. World supplies
 * the project container and the canvas, and MakeQueue hangs a navigator on both. LiveModal later
 * finds the parts of an instance again by component type and by the "Close" name prefix, so the
 * names in the template and in the search must stay in step.
 */
#pragma once
// A world for the modal tests: the UI test world (input, event system, a 1000 x 1000 screen)
// with a project container, a root canvas that catches taps and queue navigators under it, and a
// builder for popup modal templates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "di/container.h"
#include "engine/objects/objects.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "ui/components/blurred_background.h"
#include "ui/modals/default_modal.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/screen_template.h"
#include "widgets_test_world.h"

namespace ModalsTest {

using Zorbin::Navigation::QueueNavigator;
using Zorbin::Navigation::QueueScreen;
using Zorbin::Navigation::ScreenTemplate;

// With the anchors on opposite corners the size delta is added to the parent's size, so zero means
// exactly as large as the parent, and the rect follows when the parent changes.
inline void FillParent(Engine::RectTransform& rect) {
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// What a popup modal's template is made of.
struct ModalLayout {
    int closeButtons = 1;
    // When false, no backdrop object is made, the modal's background is never set and
    // ModalParts::background stays unassigned.
    bool background = true;
    bool lowerModal = false;
};

// Handed to the caller's build step, so it can place its content under the popup without searching
// for it.
struct ModalParts {
    Engine::Ref<UI::Components::BlurredBackground> background;
    Engine::Ref<Engine::UI::Image> popup;
    Engine::Ref<Engine::UI::CanvasGroup> popupGroup;
    std::vector<Engine::Ref<Engine::UI::Button>> closeButtons;
};

// A full-screen backdrop, a 600 x 400 popup in the middle (transparent at first) and its close
// buttons along its top edge; `build` adds what the modal has beyond that.
template <class TModal>
ScreenTemplate ModalTemplate(std::string address, ModalLayout layout,
                             std::function<void(TModal&, const ModalParts&)> build = {}) {
    // Layout and build are captured by copy because the template outlives this call and runs the
    // lambda again for each instance.
    return Zorbin::Navigation::MakeScreenTemplate<TModal>(std::move(address), [layout, build](TModal& modal) {
        auto& root = modal.GameObject();
        // The type of root depends on TModal, so the template keyword is needed here and below;
        // otherwise the < would be parsed as a comparison.
        root.template AddComponent<Engine::UI::GraphicRaycaster>();
        ModalParts parts;
        if (layout.background) {
            auto backdropObject = Engine::GameObject::CreateRect("Background", root.Transform());
            FillParent(static_cast<Engine::RectTransform&>(backdropObject->Transform()));
            auto image = backdropObject->template AddComponent<Engine::UI::Image>();
            auto material = std::make_shared<Engine::Material>(Engine::Shader::Create("UI/Blur"));
            material->SetColor("_Color", Engine::Color(0.2f, 0.2f, 0.3f, 0.6f));
            material->SetFloat("_Size", 4);
            image->SetMaterial(material);
            // The backdrop covers the whole screen. As a raycast target it would be hit wherever
            // the popup isn't.
            image->SetRaycastTarget(false);
            parts.background =
                backdropObject->template AddComponent<UI::Components::BlurredBackground>(false);
            modal.SetBackground(parts.background);
        }
        auto popupObject = Engine::GameObject::CreateRect("Popup", root.Transform());
        auto& popupRect = static_cast<Engine::RectTransform&>(popupObject->Transform());
        popupRect.SetSizeDelta({600, 400});
        parts.popup = popupObject->template AddComponent<Engine::UI::Image>();
        parts.popupGroup = popupObject->template AddComponent<Engine::UI::CanvasGroup>();
        parts.popupGroup->SetAlpha(0);
        for (int i = 0; i < layout.closeButtons; ++i) {
            auto buttonObject = Engine::GameObject::CreateRect("Close" + std::to_string(i), popupRect);
            auto& rect = static_cast<Engine::RectTransform&>(buttonObject->Transform());
            rect.SetSizeDelta({60, 60});
            // Buttons are 120 apart from the left: -240, -120, 0, 120, 240. Five fit in the
            // popup's half width of 300; a sixth would sit at 360, outside it. At height 150 each
            // ends 20 below the top edge.
            rect.SetAnchoredPosition({-240.0f + 120.0f * static_cast<float>(i), 150});
            // A button has no surface of its own; the image is what the raycaster hits.
            buttonObject->template AddComponent<Engine::UI::Image>();
            parts.closeButtons.push_back(buttonObject->template AddComponent<Engine::UI::Button>());
        }
        modal.SetPopup(parts.popup, parts.popupGroup);
        modal.SetLowerModal(layout.lowerModal);
        modal.SetCloseButtons(parts.closeButtons);
        // Runs last, when the modal already has its standard parts, so it can build on them or
        // replace them. The check matters because calling an empty std::function throws.
        if (build) build(modal, parts);
    });
}

// The parts of a live modal, found by the names its template gives them.
struct LiveModal {
    Engine::Ref<Engine::RectTransform> popup;
    Engine::Ref<Engine::UI::CanvasGroup> popupGroup;
    Engine::Ref<UI::Components::BlurredBackground> background;
    std::vector<Engine::Ref<Engine::UI::Button>> closeButtons;

    // Takes a snapshot of references. Inactive children are included, since a close button may be
    // hidden when the test looks.
    static LiveModal Of(const Engine::Ref<QueueScreen>& modal) {
        LiveModal live;
        // The last canvas group found wins. A modal whose content brings a group of its own could
        // therefore yield that one instead of the popup's.
        for (const auto& group : modal->GetComponentsInChildren<Engine::UI::CanvasGroup>(true)) {
            live.popupGroup = group;
            live.popup = group->template GetComponent<Engine::RectTransform>();
        }
        live.background = modal->GetComponentInChildren<UI::Components::BlurredBackground>(true);
        // rfind with position 0 tests for a prefix: "Close0" and "Close1" match, while "Allow" is
        // left out.
        for (const auto& button : modal->GetComponentsInChildren<Engine::UI::Button>(true))
            if (button->GameObject().Name().rfind("Close", 0) == 0) live.closeButtons.push_back(button);
        return live;
    }
    float PopupY() const { return popup->AnchoredPosition().y; }
    float Alpha() const { return popupGroup->Alpha(); }
};

class World : public WidgetsTest::UiWorld {
  public:
    World() {
        loop.RunFrame();
        FillParent(static_cast<Engine::RectTransform&>(canvas->Transform()));
    }
    // Runs after the members of the derived fixture are destroyed and before the canvas and the
    // other members here go, so the container's objects are disposed while their world still
    // exists.
    ~World() override { project->Dispose(); }

    // A navigator with its own container (a child of the project's) and its own root.
    std::shared_ptr<QueueNavigator> MakeQueue(std::vector<ScreenTemplate> templates,
                                              const std::string& name) {
        // The manager and the navigator must share this one container; two queues made this way
        // keep their bindings apart while having the project as common parent.
        auto own = project->CreateSubContainer();
        auto rootObject = Engine::GameObject::CreateRect(name, canvas->Transform());
        auto& root = static_cast<Engine::RectTransform&>(rootObject->Transform());
        FillParent(root);
        auto manager = std::make_shared<Zorbin::Navigation::QueueScreensInstancesManager>(
            own, std::move(templates), Engine::Ref<Engine::RectTransform>(root));
        return std::make_shared<QueueNavigator>(own, manager);
    }

    // Initialised, like the canvas, before any member of a derived fixture. The fixtures rely on
    // it, because they call MakeQueue in their own member initialisers.
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    Engine::Ref<Engine::UI::Canvas> canvas = MakeCanvas("RootCanvas");
};

}  // namespace ModalsTest
