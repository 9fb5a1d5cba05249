/*
 * Checks that objects held through base-class pointers come back from JSON as the class they were
 * written as. The fixture registers the Demo types before each test, because the serializer finds
 * classes by their registered names. One test sends a mixed list out and back; the others pin the
 * written text, reading without a type name, and reading a subclass through different bases.
 */
#include <gtest/gtest.h>

#include "json_testing/test_types.h"

namespace {

class Polymorphic : public ::testing::Test {
  protected:
    void SetUp() override { Demo::RegisterTypes(); }
    Json::TypedSerializer serializer;
};

TEST_F(Polymorphic, ListKeepsTheClassOfEachElement) {
    auto order = std::make_shared<Demo::OrderTask>();
    order->_taskId = "order";
    order->_changes = {{"hat", 2}};
    auto daily = std::make_shared<Demo::DailyTask>();
    daily->_resetAt = System::DateTime(2024, 9, 14, 0, 0, 0, 0, System::DateTimeKind::Utc);
    auto rush = std::make_shared<Demo::RushOrderTask>();
    rush->_bonus = 1.5;
    rush->_changes = {{"bow", 1}};
    auto tagged = std::make_shared<Demo::TaggedTask>();
    tagged->_tag = "tag";
    tagged->_stepsCount = 3;
    auto plain = std::make_shared<Demo::Task>();
    plain->LevelRewardsConfig =
        std::make_shared<Demo::Rewards>(Demo::Rewards{{Demo::Reward{2, "id", std::nullopt}}});
    // The static element type is Task throughout, so only the written type name can tell the
    // reader which class to create. The trailing null checks that an empty pointer keeps its place
    // in the list.
    const std::vector<std::shared_ptr<Demo::Task>> tasks{order, daily, rush, tagged, plain, nullptr};

    const std::string text = serializer.ToText(tasks);
    const auto read = serializer.FromText<std::vector<std::shared_ptr<Demo::Task>>>(text);
    ASSERT_EQ(read.size(), tasks.size());
    // Comparing the second text with the first covers the written members that are not examined
    // one by one below.
    EXPECT_EQ(serializer.ToText(read), text);

    auto readOrder = std::dynamic_pointer_cast<Demo::OrderTask>(read[0]);
    ASSERT_TRUE(readOrder);
    // The cast to OrderTask would also succeed for a RushOrderTask, so this rules out the
    // subclass.
    EXPECT_FALSE(std::dynamic_pointer_cast<Demo::RushOrderTask>(read[0]));
    EXPECT_EQ(readOrder->_taskId, "order");
    EXPECT_EQ(readOrder->_changes.at("hat"), 2);
    auto readDaily = std::dynamic_pointer_cast<Demo::DailyTask>(read[1]);
    ASSERT_TRUE(readDaily);
    EXPECT_EQ(readDaily->_resetAt, daily->_resetAt);
    EXPECT_EQ(readDaily->_resetAt.Kind(), System::DateTimeKind::Utc);
    auto readRush = std::dynamic_pointer_cast<Demo::RushOrderTask>(read[2]);
    ASSERT_TRUE(readRush);
    EXPECT_EQ(readRush->_bonus, 1.5);
    EXPECT_EQ(readRush->_changes.at("bow"), 1);
    auto readTagged = std::dynamic_pointer_cast<Demo::TaggedTask>(read[3]);
    ASSERT_TRUE(readTagged);
    EXPECT_EQ(readTagged->_tag, "tag");
    EXPECT_EQ(read[3]->_stepsCount, 3);  // through the moved Task part
    // A successful cast to Task would prove nothing here, as all the objects are Tasks; typeid
    // demands the exact class.
    EXPECT_EQ(typeid(*read[4]), typeid(Demo::Task));
    ASSERT_TRUE(read[4]->LevelRewardsConfig);
    EXPECT_EQ(read[4]->LevelRewardsConfig->rewards.at(0).itemId, "id");
    EXPECT_EQ(read[5], nullptr);
}

TEST_F(Polymorphic, WritesTheClassOfTheObjectHeld) {
    std::shared_ptr<Demo::Task> task = std::make_shared<Demo::RushOrderTask>();
    // Members run from the root class down: those of Task first, then _changes of OrderTask, then
    // _bonus. The outer type name is that of the object, although the pointer is to Task.
    EXPECT_EQ(
        serializer.ToText(task),
        R"({"$type":"Demo.RushOrderTask, Assembly-CSharp","_stepsCount":0,"_completedStepsCount":0,"_taskTier":0,)"
        R"("_taskId":"","LevelRewardsConfig":null,"IsClaimed":false,"Progress":0.0,"_changes":{"$type":)"
        R"("System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]], mscorlib"},)"
        R"("_bonus":0.0})");
}

TEST_F(Polymorphic, MissingTypeNameMeansTheTypeAskedFor) {
    const auto task = serializer.FromText<std::shared_ptr<Demo::OrderTask>>(R"({"_changes":{"a":1}})");
    ASSERT_TRUE(task);
    EXPECT_EQ(typeid(*task), typeid(Demo::OrderTask));
    EXPECT_EQ(task->_changes.at("a"), 1);
}

TEST_F(Polymorphic, SubclassesReadThroughAnyOfTheirBases) {
    const std::string text = R"({"$type":"Demo.RushOrderTask, Assembly-CSharp","_bonus":2.0,"_taskId":"r"})";
    const auto asOrder = serializer.FromText<std::shared_ptr<Demo::OrderTask>>(text);
    ASSERT_TRUE(std::dynamic_pointer_cast<Demo::RushOrderTask>(asOrder));
    EXPECT_EQ(asOrder->_taskId, "r");
    // TaggedTask is asked for through Tagged here, not through Task, so the reader has to hand
    // back a pointer to the Tagged part of the new object.
    const auto asTagged = serializer.FromText<std::shared_ptr<Demo::Tagged>>(
        R"({"$type":"Demo.TaggedTask, Assembly-CSharp","_tag":"t"})");
    ASSERT_TRUE(std::dynamic_pointer_cast<Demo::TaggedTask>(asTagged));
    EXPECT_EQ(asTagged->_tag, "t");
}

}  // namespace
