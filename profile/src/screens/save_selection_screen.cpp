/*
 * Presents the local and the remote save and reports which one to keep. SetupData reads both JSON
 * documents into counts and times for the two rows. A tap on a row goes through Choose, which
 * stores the pick in keepLocal, and Confirm then publishes that value through the completion
 * source and pops the screen. On the way out Hide plays the animations back before the base class
 * gets the navigator's callback.
 */
#include "profile/screens/save_selection_screen.h"

#include <algorithm>
#include <utility>

#include "async/when_all.h"
#include "customization/saved_types.h"
#include "engine/log.h"
#include "json/iso_date_time.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Auth {

namespace {

using Game::Customization::OwnedItems;
using Game::Customization::SavedSlots;
using OwnedPalettes = Json::OrderedDictionary<std::string, bool>;

// "UpdateTime" in the device's local time; now when the document has none that reads as a date.
System::DateTime SaveTime(const Json::Value& document) {
    auto found = document.find(ISaveSelectionScreen::TIME_KEY);
    if (found != document.end() && found->is_string()) {
        // UTC times are converted, others are taken as they are. For a device two hours ahead,
        // 22:30 UTC on 1 May shows as 00:30 on 2 May.
        if (auto date = Json::TryParseIsoDateTime(found->get_ref<const std::string&>()))
            return date->Kind() == System::DateTimeKind::Utc ? date->ToLocalTime() : *date;
    }
    return System::DateTime::Now();
}

// Entries can be present with the value false, and these do not count: two true and one false give
// 2. A missing dictionary gives 0.
int CountOwned(const std::optional<Json::OrderedDictionary<std::string, bool>>& owned) {
    if (!owned) return 0;
    return static_cast<int>(
        std::count_if(owned->begin(), owned->end(), [](const auto& entry) { return entry.second; }));
}

// Every record is a slot the child filled; a migrated profile's single slot has the all-zero id.
int CountSlots(const std::optional<SavedSlots>& slots) {
    return slots ? static_cast<int>(slots->size()) : 0;
}

struct Counts {
    int items, slots, palettes;
};

}  // namespace

void SaveSelectionScreen::Awake() {
    if (selectButton) {
        selectButton->OnClick().AddListener({this, &SaveSelectionScreen::Confirm});
        // Disabled until Choose runs, so that keepLocal is not confirmed before a row has been
        // picked.
        selectButton->SetInteractable(false);
    }
    if (localProfile && localProfile->Button())
        localProfile->Button()->OnClick().AddListener({this, &SaveSelectionScreen::ChooseLocal});
    if (remoteProfile && remoteProfile->Button())
        remoteProfile->Button()->OnClick().AddListener({this, &SaveSelectionScreen::ChooseRemote});
}

// Mirrors Awake with the same object and method pairs, under the same null checks.
void SaveSelectionScreen::OnDestroy() {
    if (selectButton) selectButton->OnClick().RemoveListener({this, &SaveSelectionScreen::Confirm});
    if (localProfile && localProfile->Button())
        localProfile->Button()->OnClick().RemoveListener({this, &SaveSelectionScreen::ChooseLocal});
    if (remoteProfile && remoteProfile->Button())
        remoteProfile->Button()->OnClick().RemoveListener({this, &SaveSelectionScreen::ChooseRemote});
}

void SaveSelectionScreen::SetupData(const Json::Value& local, const Json::Value& remote) {
    // Comes before the typed reads of OwnedItems and SavedSlots below; keep that order.
    Game::Customization::RegisterSavedTypes();
    Engine::Debug::Log("[Auth][Save Selection] Setup Data");
    const auto localTime = SaveTime(local);
    const auto remoteTime = SaveTime(remote);
    Counts localCounts{}, remoteCounts{};
    // The log lines between the stages show how far the setup got if one of the reads throws.
    Engine::Debug::Log("[Auth][Save Selection] items count");
    localCounts.items = CountOwned(GetValueFromJObject<OwnedItems>(local, OwnedItemsKey));
    remoteCounts.items = CountOwned(GetValueFromJObject<OwnedItems>(remote, OwnedItemsKey));
    Engine::Debug::Log("[Auth][Save Selection] slots count");
    localCounts.slots = CountSlots(GetValueFromJObject<SavedSlots>(local, SlotsKey));
    remoteCounts.slots = CountSlots(GetValueFromJObject<SavedSlots>(remote, SlotsKey));
    Engine::Debug::Log("[Auth][Save Selection] palettes count");
    localCounts.palettes = CountOwned(GetValueFromJObject<OwnedPalettes>(local, PalettesKey));
    remoteCounts.palettes = CountOwned(GetValueFromJObject<OwnedPalettes>(remote, PalettesKey));
    Engine::Debug::Log("[Auth][Save Selection] initialize");
    // The rows are filled after all reads have finished, so an exception in a read leaves both as
    // they were. Initialize also resets each row to its unselected look.
    if (localProfile)
        localProfile->Initialize(localCounts.items, localCounts.slots, localCounts.palettes, localTime);
    if (remoteProfile)
        remoteProfile->Initialize(remoteCounts.items, remoteCounts.slots, remoteCounts.palettes, remoteTime);
    Engine::Debug::Log("[Auth][Save Selection] complete");
}

void SaveSelectionScreen::ChooseLocal() {
    Choose(true);
}
void SaveSelectionScreen::ChooseRemote() {
    Choose(false);
}

// The rows get opposite states, so picking one clears the other. The pick can be changed until
// Confirm publishes it.
void SaveSelectionScreen::Choose(bool local) {
    if (selectButton) selectButton->SetInteractable(true);
    if (localProfile) localProfile->SetActiveState(local);
    if (remoteProfile) remoteProfile->SetActiveState(!local);
    keepLocal = local;
}

void SaveSelectionScreen::Confirm() {
    // Code awaiting the result or the pop itself may release the screen while this method is still
    // running.
    auto self = Engine::StrongRef(this);
    // A second tap finds the result already set and returns here; otherwise it would pop another
    // screen from the stack.
    if (!_keepLocalCompletionSource.TrySetResult(keepLocal)) return;
    if (auto navigator = Navigator()) navigator->Pop();
}

void SaveSelectionScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    Hide(std::move(onComplete)).Forget();
}

// Starts all animations together and waits until the last has ended. The object is switched off
// after that, because doing so earlier would cut the slide short.
Async::Task<> SaveSelectionScreen::Hide(Zorbin::Navigation::Action onComplete) {
    // Keeps the screen alive across the wait, since members are used after it.
    auto self = Engine::StrongRef(this);
    std::vector<Async::Task<>> playing;
    for (auto& animation : offsetAnimations)
        if (animation) playing.push_back(animation->PlayBackwardsAsync());
    co_await Async::WhenAll(std::move(playing));
    GameObject().SetActive(false);
    ISaveSelectionScreen::OnBecameInactive(std::move(onComplete));
}

}  // namespace UI::Auth
