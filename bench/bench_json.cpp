// Writing and reading the package texts of a user profile of about 200 KB: some fifty packages
// of mixed types, as the profile store keeps them (the app's customisation records, the made-up
// tasks and rewards of the JSON tests). Goal: each direction within 5 ms.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customization/saved_types.h"
#include "engine/datetime.h"
#include "json/guid.h"
#include "json/typed_serializer.h"
#include "json_testing/test_types.h"
#include "profile/saving/save_container.h"

namespace {

using Game::Customization::CustomizationItemUnlockType;
using Game::Customization::CustomizationType;
using Services::SavingService::SaveContainer;

// One package: its key, and how the store writes and reads its text.
struct Package {
    // Member name of the package in the profile object. It has to be distinct: a second package
    // with the same key would overwrite the first one's text, and both would then read that text.
    std::string Key;
    // Returns the package's own JSON text, which WriteProfile stores as a string rather than as a
    // nested object.
    std::function<std::string(const Json::TypedSerializer&)> Write;
    // Parses such a text and replaces the value the package holds.
    std::function<void(const Json::TypedSerializer&, const std::string&)> Read;
};

// Hides the value's type behind two functions, so packages of different types fit in one vector.
// Both lambdas share one container: what Read stores is what a later Write would serialise, even
// through a const Package.
template <class T>
Package MakePackage(std::string key, T value) {
    // Runs for each package made, so 25 times for the int counters alone; it has to accept being
    // repeated for the same type.
    SaveContainer<T>::Register();
    auto container = std::make_shared<SaveContainer<T>>(std::move(value));
    return {std::move(key), [container](const Json::TypedSerializer& s) { return s.ToText(*container); },
            [container](const Json::TypedSerializer& s, const std::string& text) {
                *container = s.FromText<SaveContainer<T>>(text);
            }};
}

// Gives ids of one width for the numbers used here: 0 becomes item_1000 and 1299 becomes
// item_2299, so the size of an entry doesn't depend on its index.
std::string ItemId(int i) {
    return "item_" + std::to_string(1000 + i);
}

// Builds 50 packages: 25 counters, 5 texts, 3 dates, the profile id, the slots, the tasks, the
// reward queue, two ownership maps, the tutorials and 10 palettes. The Guids are new on each call,
// so two profiles differ in content.
std::vector<Package> MakeProfile() {
    Demo::RegisterTypes();
    Game::Customization::RegisterSavedTypes();
    std::vector<Package> packages;
    for (int i = 0; i < 25; ++i)
        packages.push_back(MakePackage("COUNTERS/VALUE_" + std::to_string(i), i * 37));
    for (int i = 0; i < 5; ++i) packages.push_back(MakePackage("TEXT/VALUE_" + std::to_string(i), ItemId(i)));
    for (int i = 0; i < 3; ++i)
        packages.push_back(
            MakePackage("DATES/VALUE_" + std::to_string(i),
                        System::DateTime(2024, 9, 13, 15, 4, 5, i, System::DateTimeKind::Utc)));
    packages.push_back(MakePackage("Slots/ProfileId", System::Guid::NewGuid()));

    // Each of the 16 slots gets 12 colours, 12 materials and 12 items, 576 map entries in all,
    // plus one effects record.
    Game::Customization::SavedSlots slots(16);
    for (Game::Customization::ProfileData& slot : slots) {
        slot.Id = System::Guid::NewGuid();
        for (int i = 0; i < 12; ++i) {
            slot.Colors[ItemId(i)] = Engine::Color{0.1f * i, 0.5f, 0.25f, 1};
            slot.Materials[ItemId(i)] =
                Game::Customization::MaterialChoice(System::Guid::NewGuid().ToString());
            // The cast is unchecked: 0 to 11 become keys whether or not the enum names them.
            slot.Items[static_cast<CustomizationType>(i)] = ItemId(i);
        }
        Game::Customization::VfxConfigIds vfx;
        vfx.SetLeftEyeReference("sparkles");
        vfx.SetRightEyeReference("glow");
        slot.Vfx[CustomizationType::Hair] = vfx;
    }
    packages.push_back(MakePackage("Slots/CustomizationSlots", slots));

    std::vector<std::shared_ptr<Demo::Task>> tasks;
    // The tasks cycle through three types, 30 of each, and are held by base pointer, so the
    // serialiser meets derived objects behind a base type.
    for (int i = 0; i < 90; ++i) {
        std::shared_ptr<Demo::Task> task;
        if (i % 3 == 0) {
            auto order = std::make_shared<Demo::OrderTask>();
            for (int p = 0; p < 4; ++p) order->_changes[ItemId(p)] = p;
            task = order;
        } else if (i % 3 == 1) {
            auto daily = std::make_shared<Demo::DailyTask>();
            daily->_resetAt = System::DateTime(2024, 9, 14, 0, 0, 0, 0, System::DateTimeKind::Utc);
            task = daily;
        } else {
            task = std::make_shared<Demo::Task>();
        }
        task->_stepsCount = 5;
        // Runs from 0 to 4, below the step count of 5, so no task has all its steps completed.
        task->_completedStepsCount = i % 5;
        task->_taskId = System::Guid::NewGuid().ToString();
        task->LevelRewardsConfig = std::make_shared<Demo::Rewards>();
        // These rewards leave the optional last field empty, while those of the queue below fill
        // it, so both forms are written and read.
        for (int r = 0; r < 3; ++r) task->LevelRewardsConfig->rewards.push_back({r, ItemId(r), std::nullopt});
        tasks.push_back(task);
    }
    packages.push_back(MakePackage("GAME_TASKS_SERVICE/TASKS", tasks));

    std::deque<Demo::Reward> queue;
    for (int i = 0; i < 80; ++i) queue.push_back({i % 4, ItemId(i), std::to_string(i)});
    packages.push_back(MakePackage("LEVELS_REWARDS/REWARD_CONFIGS_QUEUE", queue));

    Game::Customization::OwnedItems owned;
    Game::Customization::OwnedItemsUnlockTypes unlockTypes;
    // Both maps get the same 1,300 keys; the unlock types alternate between the enum values 0 and
    // 1.
    for (int i = 0; i < 1300; ++i) {
        owned[ItemId(i)] = true;
        unlockTypes[ItemId(i)] = static_cast<CustomizationItemUnlockType>(i % 2);
    }
    packages.push_back(MakePackage("CUSTOMIZATION_OWNED_ITEMS_LIST", owned));
    packages.push_back(MakePackage("CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE", unlockTypes));
    Game::Customization::OwnedItems tutorials;  // the same dictionary type, the tutorials done
    tutorials["Assistant"] = true;
    tutorials["Makeup"] = false;
    packages.push_back(MakePackage("TUTORIAL", tutorials));

    for (int i = 0; i < 10; ++i) {
        Json::Array<Engine::Color> palette;
        // Red goes from 0 to 0.9375 in sixteenths, which a float holds exactly, unlike most of the
        // 0.1f * i values in the slots.
        for (int c = 0; c < 16; ++c) palette.push_back(Engine::Color{c / 16.0f, 0.3f, 0.7f, 1});
        packages.push_back(MakePackage("Palette/PaletteConfig/free/" + ItemId(i), palette));
    }
    return packages;
}

// Serialises in two layers: each package becomes a text of its own, then that text becomes a
// string in the outer object. The final dump therefore escapes every quote inside a package, and
// that second pass is part of the measured cost.
std::string WriteProfile(const std::vector<Package>& packages, const Json::TypedSerializer& serializer) {
    Json::Value profile = Json::Value::object();
    profile["AppVersion"] = "1.4.0";
    // Stored as a value directly, without the text layer the packages have. ReadProfile doesn't
    // convert this member or the version back.
    profile["UpdateTime"] =
        serializer.ToValue(System::DateTime(2024, 9, 13, 15, 4, 5, 0, System::DateTimeKind::Utc));
    for (const Package& package : packages) profile[package.Key] = package.Write(serializer);
    return Json::Dump(profile);
}

// Undoes the two layers in turn: one parse of the outer object, then one parse of each package's
// text. It needs the keys of the same package list that wrote the text. Replacing the old values,
// and freeing them, is part of the cost.
void ReadProfile(const std::vector<Package>& packages, const Json::TypedSerializer& serializer,
                 const std::string& text) {
    const Json::Value profile = Json::Parse(text);
    // The text is taken by reference, so no copy of the package string adds to the time.
    for (const Package& package : packages)
        package.Read(serializer, profile.at(package.Key).get_ref<const std::string&>());
}

void BM_WriteProfile(benchmark::State& state) {
    const auto packages = MakeProfile();
    const Json::TypedSerializer serializer;
    // Kept outside the loop because each text dies with its iteration. The packages don't change,
    // so the last size stands for all of them.
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = WriteProfile(packages, serializer);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["profile_bytes"] = static_cast<double>(size);
    state.counters["packages"] = static_cast<double>(packages.size());
    // Total bytes over all iterations, from which the library derives a rate: 100 iterations of
    // 200,000 bytes count as 20,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteProfile)->Unit(benchmark::kMillisecond);

void BM_ReadProfile(benchmark::State& state) {
    const auto packages = MakeProfile();
    const Json::TypedSerializer serializer;
    // Written once before timing starts, so the loop measures reading alone, on the same text each
    // time.
    const std::string text = WriteProfile(packages, serializer);
    for (auto _ : state) ReadProfile(packages, serializer, text);
    state.counters["profile_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
