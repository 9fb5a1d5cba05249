/*
 * Covers the user record: event counters and user properties kept in memory, stored after a short
 * delay and read back by Initialize. The tests turn the virtual loop by hand, because the delayed
 * writes wait for it. Unreadable stored text must leave an empty but usable record and a copy of
 * the old text under another key.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_analytics/quillo/user_props.h"
#include "engine/log.h"
#include "quillo_test_support.h"

namespace {

using namespace QuilloSdk::Core;

TEST(UserProps, EventsInABurstAreCountedAndWrittenOnce) {
    QuilloTesting::SdkWorld world;
    UserProps props(world.storage);
    props.Initialize();
    EXPECT_TRUE(props.EventCounters().empty());
    for (int i = 0; i < 3; ++i) {
        props.TrackEvent("tutorial_step_started");
        // The three events are spread over 0.09 seconds and must still end in one write.
        world.loop.RunFor(0.03);
    }
    world.loop.RunFor(0.5);
    EXPECT_EQ(props.EventCounters()["tutorial_step_started"], 3);
    EXPECT_EQ(world.TakeWritesOf("EVENT_COUNTERS"), 1);
    EXPECT_EQ(world.preferences->GetString("@QUILLO_SDK/EVENT_COUNTERS"), R"({"tutorial_step_started":3})");
}

TEST(UserProps, PropertiesSurviveARestartInTheirJsonForms) {
    QuilloTesting::SdkWorld world;
    {
        UserProps props(world.storage);
        props.Initialize();
        props.SetUserProperty("session_number", 5);
        props.SetUserProperty("user_id", "a");
        // An empty string is a value of its own: it replaces the earlier one and does not remove
        // the property.
        props.SetUserProperty("user_id", "");
        world.loop.RunFor(0.5);
    }
    UserProps again(world.storage);
    again.Initialize();
    EXPECT_EQ(again.UserProperties()["session_number"], 5);
    EXPECT_EQ(again.UserProperties()["user_id"], "");
}

TEST(UserProps, AnUnreadableStoredMapIsKeptAsideAndTheRecordStartsEmpty) {
    struct Case {
        const char* key;
        const char* text;
    };
    // In order: an object cut short, an array in place of an object, a count given as text and a
    // count beyond the 32-bit range.
    const Case cases[] = {
        {"@QUILLO_SDK/USER_PROPERTIES", "{\"user_id\": \"a\""},
        {"@QUILLO_SDK/USER_PROPERTIES", "[1, 2]"},
        {"@QUILLO_SDK/EVENT_COUNTERS", "{\"a\": \"many\"}"},
        {"@QUILLO_SDK/EVENT_COUNTERS", "{\"a\": 99999999999}"},
    };
    for (const auto& c : cases) {
        QuilloTesting::SdkWorld world;
        world.preferences->SetString(c.key, c.text);
        Engine::LogCapture log;
        UserProps props(world.storage);
        ASSERT_NO_THROW(props.Initialize()) << c.text;
        EXPECT_TRUE(props.UserProperties().empty() && props.EventCounters().empty()) << c.text;
        // Exactly one warning: the other map is merely absent, which is no cause for one.
        ASSERT_EQ(log.Messages(Engine::LogType::Warning).size(), 1u) << c.text;
        EXPECT_EQ(log.Messages(Engine::LogType::Warning)[0].find(c.text), std::string::npos)
            << "content is not logged";
        bool kept = false;
        // The end of the kept-aside key is not fixed, so the start and the end of the recorded
        // write are matched separately. The size test comes before the subtraction, which would
        // wrap around on a shorter write.
        const std::string head = "SetString " + std::string(c.key) + "/UNREADABLE/";
        const std::string tail = "=" + std::string(c.text);
        for (const auto& write : world.preferences->TakeWrites())
            kept = kept || (write.rfind(head, 0) == 0 && write.size() > tail.size() &&
                            write.compare(write.size() - tail.size(), tail.size(), tail) == 0);
        EXPECT_TRUE(kept) << c.text;
        // The record must stay usable after the bad input and count from zero.
        props.TrackEvent("a");
        EXPECT_EQ(props.EventCounters()["a"], 1);
    }
}

}  // namespace
