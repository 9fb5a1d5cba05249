/*
 * Fills one saved profile's row with its counts and date, and switches the row between its chosen
 * and regular look. References that are not set are skipped, so a row may lack some parts.
 * Initialize ends by putting the row back into its regular look.
 */
#include "profile/screens/save_data_view.h"

#include <cstdio>
#include <string>

namespace UI::Auth {

namespace {

// Pads with a zero: 7 becomes "07".
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
// For a component the whole object it sits on is switched, not the component alone.
template <class T>
void Show(const Engine::Ref<T>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

}  // namespace

// The date is printed as given, without time zone conversion: 5 March 2024, 9:05 becomes
// "05.03.2024" and "09:05".
void SaveDataView::Initialize(int itemsCount, int slotsCount, int palettesCount, System::DateTime saveDate) {
    if (items) items->SetText(std::to_string(itemsCount));
    if (slots) slots->SetText(std::to_string(slotsCount));
    if (palettes) palettes->SetText(std::to_string(palettesCount));
    char year[8];
    std::snprintf(year, sizeof year, "%04d", saveDate.Year());
    if (date) date->SetText(TwoDigits(saveDate.Day()) + "." + TwoDigits(saveDate.Month()) + "." + year);
    if (time) time->SetText(TwoDigits(saveDate.Hour()) + ":" + TwoDigits(saveDate.Minute()));
    SetActiveState(false);
}

void SaveDataView::SetActiveState(bool active) {
    Show(selectedBackground, active);
    Show(selectedCheckbox, active);
    Show(regularBackground, !active);
    Show(regularCheckbox, !active);
    Show(itemsIcon, active);
    Show(slotsIcon, active);
    Show(palettesIcon, active);
    if (rectTransform)
        rectTransform->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                                 active ? selectedHeight : unselectedHeight);
}

}  // namespace UI::Auth
