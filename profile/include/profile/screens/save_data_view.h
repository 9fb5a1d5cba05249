#pragma once
// One profile's row on the save-selection screen: its save date and time and three counts, with a
// selected and a regular look.
#include "engine/datetime.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI::Auth {

class SaveDataView final : public Engine::Behaviour {
  public:
    // Template fields.
    Engine::Ref<Engine::UI::Text> items, slots, palettes;
    Engine::Ref<Engine::UI::Image> itemsIcon, slotsIcon, palettesIcon;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::GameObject> selectedBackground, selectedCheckbox, regularBackground, regularCheckbox;
    Engine::Ref<Engine::UI::Text> date, time;
    float selectedHeight = 0;
    float unselectedHeight = 0;
    Engine::Ref<Engine::RectTransform> rectTransform;

    const Engine::Ref<Engine::UI::Button>& Button() const noexcept { return button; }

    // The date as "dd.MM.yyyy" and the time as "HH:mm", as they stand; then unselected.
    void Initialize(int itemsCount, int slotsCount, int palettesCount, System::DateTime saveDate);
    void SetActiveState(bool active);
};

}  // namespace UI::Auth
