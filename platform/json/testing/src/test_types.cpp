/*
 * Registers the demo types with the type registry, each under its "FullName, Module" name and with
 * its members listed by their saved names. Together they cover an enumeration, optional members,
 * accessors, single and multiple bases, an abstract class, a type that contains itself, a nested
 * type and a generic one. All of it happens in one block that runs once, so each test or benchmark
 * can call RegisterTypes first without knowing whether another already did.
 */
#include "json_testing/test_types.h"

#include <mutex>

namespace Demo {

void RegisterTypes() {
    // Callers that arrive during the first run wait for it to finish. If a registration throws,
    // the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        using Json::TypeRegistry;
        TypeRegistry::Register<Tier>("Demo.Tier, Assembly-CSharp")
            .Values({{"Easy", Tier::Easy}, {"Medium", Tier::Medium}, {"Hard", Tier::Hard}});
        Json::RegisterColor<Color>("Demo.Color, Demo.Graphics");
        TypeRegistry::Register<Reward>("Demo.Reward, Assembly-CSharp")
            .Member("type", &Reward::type)
            .Member("itemId", &Reward::itemId)
            .Member("value", &Reward::value);
        TypeRegistry::Register<Rewards>("Demo.Rewards, Assembly-CSharp").Member("rewards", &Rewards::rewards);
        // _isClaimed is private, so it goes through its getter and setter. Progress has a getter
        // alone, because it is computed from the two step counts.
        TypeRegistry::Register<Task>("Demo.Task, Assembly-CSharp")
            .Member("_stepsCount", &Task::_stepsCount)
            .Member("_completedStepsCount", &Task::_completedStepsCount)
            .Member("_taskTier", &Task::_taskTier)
            .Member("_taskId", &Task::_taskId)
            .Member("LevelRewardsConfig", &Task::LevelRewardsConfig)
            .Property("IsClaimed", &Task::IsClaimed, &Task::SetIsClaimed)
            .Property("Progress", &Task::Progress);
        TypeRegistry::Register<OrderTask>("Demo.OrderTask, Assembly-CSharp")
            .Base<Task>()
            .Member("_changes", &OrderTask::_changes);
        TypeRegistry::Register<DailyTask>("Demo.DailyTask, Assembly-CSharp")
            .Base<Task>()
            .Member("_resetAt", &DailyTask::_resetAt);
        // Names its direct base, OrderTask, which in turn names Task.
        TypeRegistry::Register<RushOrderTask>("Demo.RushOrderTask, Assembly-CSharp")
            .Base<OrderTask>()
            .Member("_bonus", &RushOrderTask::_bonus);
        TypeRegistry::Register<Tagged>("Demo.Tagged, Assembly-CSharp").Member("_tag", &Tagged::_tag);
        // Has no members of its own; both bases are named, in the order the class declares them.
        TypeRegistry::Register<TaggedTask>("Demo.TaggedTask, Assembly-CSharp").Base<Tagged>().Base<Task>();
        TypeRegistry::Register<Shape>("Demo.Shape, Assembly-CSharp");
        TypeRegistry::Register<Node>("Demo.Node, Assembly-CSharp").Member("Children", &Node::Children);
        // FullName gives "Demo.Outer+Inner", to which TypeName adds the module.
        TypeRegistry::Register<Outer::Inner>(
            Json::TypeName(Json::FullName("Demo", {"Outer", "Inner"}), Json::Modules::App))
            .Member("Value", &Outer::Inner::Value);
        RegisterBox<int>();
    });
}

}  // namespace Demo
