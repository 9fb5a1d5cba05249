// What the save-selection rows show for a profile document: its save time and its counts.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "customization/saved_types.h"
#include "engine/objects/instantiate.h"
#include "engine/wall_clock.h"
#include "profile/saving/save_container.h"
#include "profile/screens/account_screen_templates.h"
#include "profile/screens/save_selection_screen.h"
#include "store_test_support.h"

namespace ProfileTest {
namespace {

using Game::Customization::OwnedItems;
using Game::Customization::SavedSlots;

// Gives the text a profile document keeps under a key: the value wrapped in a SaveContainer of its
// own type and written out. T comes from the argument, so a caller must pass the type the screen
// reads, as Owned() and Slots() do; Package(7) makes a container of int.
template <class T>
std::string Package(T value) {
    return Services::SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
}

// A repeated id keeps its last flag, because insert_or_assign overwrites the earlier one.
OwnedItems Owned(std::vector<std::pair<std::string, bool>> entries) {
    OwnedItems owned;
    for (auto& [id, flag] : entries) owned.insert_or_assign(id, flag);
    return owned;
}

// Only Id is filled in and repeated ids stay separate records, so the expected slot count is the
// number of ids passed in.
SavedSlots Slots(std::vector<System::Guid> ids) {
    SavedSlots slots;
    for (auto& id : ids) {
        Game::Customization::ProfileData slot;
        slot.Id = id;
        slots.push_back(std::move(slot));
    }
    return slots;
}

// The defaulted comparison checks all five texts at once. When it fails, GoogleTest finds PrintTo
// by its argument type and prints, for example, "2/0/1 01.02.2024 08:30".
struct Shown {
    std::string items, slots, palettes, date, time;
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* out) {
    *out << s.items << "/" << s.slots << "/" << s.palettes << " " << s.date << " " << s.time;
}

class SaveSelectionCountsTest : public ::testing::Test {
  protected:
    // The clock reads 12:04:05 UTC with a local offset of three hours, hence the 15:04 in the
    // cases without an UpdateTime.
    SaveSelectionCountsTest() {
        Game::Customization::RegisterSavedTypes();
        Engine::WallClock::SetForTests(System::DateTime(2024, 9, 13, 12, 4, 5, 0, System::DateTimeKind::Utc),
                                       System::TimeSpan::FromHours(3));
        screen = Engine::Instantiate(UI::Auth::Templates::SaveSelectionScreen().Prefab())
                     ->GetComponent<UI::Auth::SaveSelectionScreen>();
    }

    static Shown Row(const UI::Auth::SaveDataView& row) {
        return {row.items->GetText(), row.slots->GetText(), row.palettes->GetText(), row.date->GetText(),
                row.time->GetText()};
    }

    // The registry is built from the loop, so the loop has to be declared first. Destruction runs
    // the other way: the screen reference goes before the registry and the loop.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Ref<UI::Auth::SaveSelectionScreen> screen;
};

TEST_F(SaveSelectionCountsTest, RowsShowTheSaveTimeAndTheCounts) {
    const System::Guid someId = System::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    struct Case {
        const char* name;
        Json::Value document;
        Shown shown;
    };
    // A stored UpdateTime is shown as written: 08:30 stays 08:30, without the three hours that the
    // current time gets.
    const std::vector<Case> cases = {
        {"empty: now, nothing owned", Json::Value::object(), {"0", "0", "0", "13.09.2024", "15:04"}},
        {"owned flags set to false are not counted",
         {{"UpdateTime", "2024-02-01T08:30:00"},
          {"CUSTOMIZATION_OWNED_ITEMS_LIST",
           Package(Owned({{"hat_1", true}, {"hat_2", false}, {"body_1", true}}))},
          {"PaletteService/OWNED_PALETTES", Package(Owned({{"sunny", true}, {"berry", false}}))}},
         {"2", "0", "1", "01.02.2024", "08:30"}},
        {"every slot record counts, the migrated all-zero one too",
         {{"Slots/CustomizationSlots", Package(Slots({System::Guid(), someId}))}},
         {"0", "2", "0", "13.09.2024", "15:04"}},
        {"a migrated profile's single unnamed slot",
         {{"Slots/CustomizationSlots", Package(Slots({System::Guid()}))}},
         {"0", "1", "0", "13.09.2024", "15:04"}},
        {"an empty or null package gives no value",
         {{"CUSTOMIZATION_OWNED_ITEMS_LIST", ""}, {"Slots/CustomizationSlots", "null"}},
         {"0", "0", "0", "13.09.2024", "15:04"}},
    };
    // One screen serves all cases, so SetupData must also replace what the case before left
    // behind: the items text has to go back from "2" to "0" in the third case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->SetupData(c.document, Json::Value::object());
        EXPECT_EQ(Row(*screen->localProfile), c.shown);
    }
}

// A key that is absent or holds "" or "null" counts as 0, but a package of the wrong type must
// throw and not pass for an empty profile.
TEST_F(SaveSelectionCountsTest, APackageThatIsNoSavePackageFailsTheSetup) {
    EXPECT_ANY_THROW(screen->SetupData({{"Slots/CustomizationSlots", Package(7)}}, Json::Value::object()));
}

}  // namespace
}  // namespace ProfileTest
