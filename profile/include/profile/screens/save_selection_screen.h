#pragma once
// The save-selection screen: the local and the remote profile side by side, each with its save
// time and its counts of owned items, save slots and owned palettes; the child picks one and
// confirms. Every slot record counts, also the all-zero ids of profiles migrated from releases
// that kept a single unnamed slot.
#include <optional>
#include <string>
#include <vector>

#include "json/typed_serializer.h"
#include "profile/saving/save_container.h"
#include "profile/screens/i_save_selection_screen.h"
#include "profile/screens/save_data_view.h"
#include "ui/components/animations/component_animations.h"

namespace UI::Auth {

class SaveSelectionScreen final : public ISaveSelectionScreen {
  public:
    static constexpr const char* OwnedItemsKey = "CUSTOMIZATION_OWNED_ITEMS_LIST";
    static constexpr const char* SlotsKey = "Slots/CustomizationSlots";
    static constexpr const char* PalettesKey = "PaletteService/OWNED_PALETTES";

    // Template fields.
    std::vector<Engine::Ref<UI::Animations::BaseComponentAnimation>> offsetAnimations;
    Engine::Ref<SaveDataView> localProfile;
    Engine::Ref<SaveDataView> remoteProfile;
    Engine::Ref<Engine::UI::Button> selectButton;

    void SetupData(const Json::Value& local, const Json::Value& remote) override;
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

    // The package under `key` read as a save package of T; none when the property is absent, its
    // text empty or JSON null. Throws when the text holds something else.
    template <class T>
    static std::optional<T> GetValueFromJObject(const Json::Value& document, const std::string& key) {
        auto found = document.find(key);
        if (found == document.end() || found->is_null()) return std::nullopt;
        const std::string& text = found->get_ref<const std::string&>();
        if (text.empty() || Json::Parse(text).is_null()) return std::nullopt;
        return Services::SavingService::SaveContainer<T>::Read(text)->Item();
    }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Confirm();
    void ChooseLocal();
    void ChooseRemote();
    void Choose(bool local);
    Async::Task<> Hide(Zorbin::Navigation::Action onComplete);

    bool keepLocal = true;
};

}  // namespace UI::Auth
