// Writing and reading the package texts of a user profile of about 200 KB: some fifty packages
// of mixed types, as the profile store keeps them. Goal: each direction within 5 ms.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "json/guid.h"
#include "json/typed_serializer.h"

namespace {

enum class PartType { Body, Lips, Brows, Eyes, EyeLine, Teeth, Accessory, Hair, Hat, Moustache, Beard, Nose };
enum class UnlockType { Default, Reward, Video, Purchase };

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

struct ProfileData {
    System::Guid Id;
    std::map<std::string, Color> Colors;
    std::map<std::string, std::string> Materials;
    std::map<PartType, std::vector<std::string>> Vfx;
    std::map<PartType, std::string> Items;
};

struct Reward {
    int type = 0;
    std::optional<std::string> itemId;
    std::optional<std::string> value;
};

struct Rewards {
    std::vector<Reward> rewards;
};

class Task {
  public:
    virtual ~Task() = default;
    int _stepsCount = 0;
    int _completedStepsCount = 0;
    int _taskTier = 0;
    bool isCompleted = false;
    bool _isNew = true;
    std::string _taskId;
    std::shared_ptr<Rewards> LevelRewardsConfig;
};
class OrderTask : public Task {
  public:
    std::map<PartType, std::string> _requested;
};
class DailyTask : public Task {
  public:
    System::DateTime _resetAt;
    double lastValue = 0;
};

struct PaletteConfigSaveData {
    Json::Array<Color> PaletteColors;
};

template <class T>
struct SaveContainer {
    T Item{};
};

template <class T>
void RegisterContainer() {
    Json::TypeRegistry::Register<SaveContainer<T>>(
        Json::GenericTypeName("Services.SavingService.SavingService+SaveContainer", {Json::TypeNameOf<T>()},
                              Json::Modules::App))
        .Member("Item", &SaveContainer<T>::Item);
}

void RegisterTypes() {
    using Json::TypeRegistry;
    TypeRegistry::Register<PartType>("Game.Customization.PartType, Assembly-CSharp")
        .Values({{"Body", PartType::Body},
                 {"Lips", PartType::Lips},
                 {"Brows", PartType::Brows},
                 {"Eyes", PartType::Eyes},
                 {"EyeLine", PartType::EyeLine},
                 {"Teeth", PartType::Teeth},
                 {"Accessory", PartType::Accessory},
                 {"Hair", PartType::Hair},
                 {"Hat", PartType::Hat},
                 {"Moustache", PartType::Moustache},
                 {"Beard", PartType::Beard},
                 {"Nose", PartType::Nose}});
    TypeRegistry::Register<UnlockType>("Game.Customization.UnlockType, Assembly-CSharp")
        .Values({{"Default", UnlockType::Default},
                 {"Reward", UnlockType::Reward},
                 {"Video", UnlockType::Video},
                 {"Purchase", UnlockType::Purchase}});
    Json::RegisterColor<Color>("Engine.Color, Engine");
    TypeRegistry::Register<ProfileData>("Game.Customization.ProfileData, Assembly-CSharp")
        .Member("Id", &ProfileData::Id)
        .Member("Colors", &ProfileData::Colors)
        .Member("Materials", &ProfileData::Materials)
        .Member("Vfx", &ProfileData::Vfx)
        .Member("Items", &ProfileData::Items);
    TypeRegistry::Register<Reward>("Game.Rewards.LevelRewardConfig, Assembly-CSharp")
        .Member("type", &Reward::type)
        .Member("itemId", &Reward::itemId)
        .Member("value", &Reward::value);
    TypeRegistry::Register<Rewards>("Game.Rewards.LevelRewardsConfig, Assembly-CSharp")
        .Member("rewards", &Rewards::rewards);
    TypeRegistry::Register<Task>("Game.Tasks.GameTask, Assembly-CSharp")
        .Member("_stepsCount", &Task::_stepsCount)
        .Member("_completedStepsCount", &Task::_completedStepsCount)
        .Member("_taskTier", &Task::_taskTier)
        .Member("isCompleted", &Task::isCompleted)
        .Member("_isNew", &Task::_isNew)
        .Member("_taskId", &Task::_taskId)
        .Member("LevelRewardsConfig", &Task::LevelRewardsConfig);
    TypeRegistry::Register<OrderTask>("Game.Tasks.OrderTask, Assembly-CSharp")
        .Base<Task>()
        .Member("_requested", &OrderTask::_requested);
    TypeRegistry::Register<DailyTask>("Game.Tasks.DailyTask, Assembly-CSharp")
        .Base<Task>()
        .Member("_resetAt", &DailyTask::_resetAt)
        .Member("lastValue", &DailyTask::lastValue);
    TypeRegistry::Register<PaletteConfigSaveData>("Game.Palettes.PaletteConfigSaveData, Assembly-CSharp")
        .Member("PaletteColors", &PaletteConfigSaveData::PaletteColors);
}

// One package: its key, and how the store writes and reads its text.
struct Package {
    std::string Key;
    std::function<std::string(const Json::TypedSerializer&)> Write;
    std::function<void(const Json::TypedSerializer&, const std::string&)> Read;
};

template <class T>
Package MakePackage(std::string key, T value) {
    RegisterContainer<T>();
    auto container = std::make_shared<SaveContainer<T>>(SaveContainer<T>{std::move(value)});
    return {std::move(key), [container](const Json::TypedSerializer& s) { return s.ToText(*container); },
            [container](const Json::TypedSerializer& s, const std::string& text) {
                *container = s.FromText<SaveContainer<T>>(text);
            }};
}

std::string ItemId(int i) {
    return "item_" + std::to_string(1000 + i);
}

std::vector<Package> MakeProfile() {
    RegisterTypes();
    std::vector<Package> packages;
    for (int i = 0; i < 25; ++i)
        packages.push_back(MakePackage("COUNTERS/VALUE_" + std::to_string(i), i * 37));
    for (int i = 0; i < 5; ++i) packages.push_back(MakePackage("TEXT/VALUE_" + std::to_string(i), ItemId(i)));
    for (int i = 0; i < 3; ++i)
        packages.push_back(
            MakePackage("DATES/VALUE_" + std::to_string(i),
                        System::DateTime(2024, 9, 13, 15, 4, 5, i, System::DateTimeKind::Utc)));
    packages.push_back(MakePackage("Slots/ProfileId", System::Guid::NewGuid()));

    std::vector<ProfileData> slots(16);
    for (ProfileData& slot : slots) {
        slot.Id = System::Guid::NewGuid();
        for (int i = 0; i < 12; ++i) {
            slot.Colors[ItemId(i)] = Color{0.1f * i, 0.5f, 0.25f, 1};
            slot.Materials[ItemId(i)] = System::Guid::NewGuid().ToString();
            slot.Items[static_cast<PartType>(i)] = ItemId(i);
        }
        slot.Vfx[PartType::Hair] = {"sparkles", "glow"};
    }
    packages.push_back(MakePackage("Slots/CustomizationSlots", slots));

    std::vector<std::shared_ptr<Task>> tasks;
    for (int i = 0; i < 90; ++i) {
        std::shared_ptr<Task> task;
        if (i % 3 == 0) {
            auto order = std::make_shared<OrderTask>();
            for (int p = 0; p < 4; ++p) order->_requested[static_cast<PartType>(p)] = ItemId(p);
            task = order;
        } else if (i % 3 == 1) {
            auto daily = std::make_shared<DailyTask>();
            daily->_resetAt = System::DateTime(2024, 9, 14, 0, 0, 0, 0, System::DateTimeKind::Utc);
            daily->lastValue = i * 1.25;
            task = daily;
        } else {
            task = std::make_shared<Task>();
        }
        task->_stepsCount = 5;
        task->_completedStepsCount = i % 5;
        task->_taskId = System::Guid::NewGuid().ToString();
        task->LevelRewardsConfig = std::make_shared<Rewards>();
        for (int r = 0; r < 3; ++r) task->LevelRewardsConfig->rewards.push_back({r, ItemId(r), std::nullopt});
        tasks.push_back(task);
    }
    packages.push_back(MakePackage("GAME_TASKS_SERVICE/TASKS", tasks));

    std::deque<Reward> queue;
    for (int i = 0; i < 80; ++i) queue.push_back({i % 4, ItemId(i), std::to_string(i)});
    packages.push_back(MakePackage("LEVELS_REWARDS/REWARD_CONFIGS_QUEUE", queue));

    std::map<std::string, bool> owned;
    std::map<std::string, UnlockType> unlockTypes;
    for (int i = 0; i < 1300; ++i) {
        owned[ItemId(i)] = true;
        unlockTypes[ItemId(i)] = static_cast<UnlockType>(i % 4);
    }
    packages.push_back(MakePackage("CUSTOMIZATION_OWNED_ITEMS_LIST", owned));
    packages.push_back(MakePackage("CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE", unlockTypes));
    packages.push_back(
        MakePackage("TUTORIAL", std::map<std::string, bool>{{"Assistant", true}, {"Makeup", false}}));

    for (int i = 0; i < 10; ++i) {
        PaletteConfigSaveData palette;
        for (int c = 0; c < 16; ++c) palette.PaletteColors.push_back(Color{c / 16.0f, 0.3f, 0.7f, 1});
        packages.push_back(MakePackage("Palette/PaletteConfig/free/" + ItemId(i), palette));
    }
    return packages;
}

std::string WriteProfile(const std::vector<Package>& packages, const Json::TypedSerializer& serializer) {
    Json::Value profile = Json::Value::object();
    profile["AppVersion"] = "1.4.0";
    profile["UpdateTime"] =
        serializer.ToValue(System::DateTime(2024, 9, 13, 15, 4, 5, 0, System::DateTimeKind::Utc));
    for (const Package& package : packages) profile[package.Key] = package.Write(serializer);
    return Json::Dump(profile);
}

void ReadProfile(const std::vector<Package>& packages, const Json::TypedSerializer& serializer,
                 const std::string& text) {
    const Json::Value profile = Json::Parse(text);
    for (const Package& package : packages)
        package.Read(serializer, profile.at(package.Key).get_ref<const std::string&>());
}

void BM_WriteProfile(benchmark::State& state) {
    const auto packages = MakeProfile();
    const Json::TypedSerializer serializer;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = WriteProfile(packages, serializer);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["profile_bytes"] = static_cast<double>(size);
    state.counters["packages"] = static_cast<double>(packages.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteProfile)->Unit(benchmark::kMillisecond);

void BM_ReadProfile(benchmark::State& state) {
    const auto packages = MakeProfile();
    const Json::TypedSerializer serializer;
    const std::string text = WriteProfile(packages, serializer);
    for (auto _ : state) ReadProfile(packages, serializer, text);
    state.counters["profile_bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
