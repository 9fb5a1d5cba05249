/*
 * Plays haptic patterns on the desktop class and reads the log: None writes nothing, and the cast
 * value 42 is written as Unknown.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/haptics.h"

TEST(DesktopHaptics, WritesEachPatternToTheConsoleButNone) {
    Engine::LogCapture log;
    Sdk::DesktopHaptics haptics;
    haptics.Play(Sdk::HapticType::HeavyImpact);
    haptics.Play(Sdk::HapticType::None);
    haptics.Play(static_cast<Sdk::HapticType>(42));
    EXPECT_EQ(log.Messages(Engine::LogType::Log),
              (std::vector<std::string>{"[Haptics] HeavyImpact", "[Haptics] Unknown"}));
}
