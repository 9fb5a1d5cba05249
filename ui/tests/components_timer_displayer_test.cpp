// The countdown label: each format on the time left, written every frame through the component.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "components_test_world.h"
#include "engine/log.h"
#include "ui/components/timer_displayer.h"

namespace ComponentsTest {
namespace {

using UI::Components::TimerDisplayer;
using Format = UI::Components::TimerDisplayerFormat;

// Fixture with one label and the component that writes to it. The label must stay declared above
// the displayer, because members are initialised in that order and the displayer is added to the
// label's own object.
class TimerDisplay : public World {
  protected:
    Engine::Ref<Engine::UI::Text> label = MakeLabel("Time");
    Engine::Ref<TimerDisplayer> displayer = label->GameObject().AddComponent<TimerDisplayer>();

    // Each call installs a fresh timer and then runs one frame, since the text is written during
    // the frame and not by the setters. Reading the label without that frame would give the text
    // from before.
    std::string Shows(int seconds, const std::string& format) {
        displayer->SetTimer(std::make_shared<Utils::Timer>(seconds));
        displayer->SetTimerFormat(format);
        loop.RunFrame();
        return label->GetText();
    }
};

struct FormatCase {
    int seconds;
    const char* format;
    const char* shown;
};

class TimerFormats : public TimerDisplay, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TimerFormats, WriteTheTimeLeft) {
    EXPECT_EQ(Shows(GetParam().seconds, GetParam().format), GetParam().shown);
}

// 3725 s is 1 h 2 min 5 s. Without an hours field the minutes run past 60, so 3725 / 60 gives 62
// with 5 left, "62:05". MinutesAfterHours changes meaning at one hour: 3599 still reads as minutes
// and seconds, "59:59", while 3600 reads as hours and minutes, "01:00". The two digits of the
// hours are a minimum, so 360000 s widens to "100:00:00".
INSTANTIATE_TEST_SUITE_P(, TimerFormats,
                         ::testing::Values(FormatCase{3725, Format::Default, "62:05"},
                                           FormatCase{3725, Format::AdditionalZeroForMinutes, "62:05"},
                                           FormatCase{3725, Format::WithHours, "01:02:05"},
                                           FormatCase{3725, Format::MinutesAfterHours, "01:02"},
                                           FormatCase{59, Format::Default, "0:59"},
                                           FormatCase{59, Format::AdditionalZeroForMinutes, "00:59"},
                                           FormatCase{59, Format::MinutesAfterHours, "00:59"},
                                           FormatCase{3600, Format::MinutesAfterHours, "01:00"},
                                           FormatCase{3599, Format::MinutesAfterHours, "59:59"},
                                           FormatCase{0, Format::Default, "0:00"},
                                           FormatCase{360000, Format::WithHours, "100:00:00"}));

TEST_F(TimerDisplay, WithoutATimerTheLabelKeepsItsText) {
    label->SetText("keep");
    loop.RunFrame();
    EXPECT_EQ(label->GetText(), "keep");
}

// The capture has to exist before Shows runs its frame, because the error is logged while the text
// is being written.
TEST_F(TimerDisplay, AnUnknownFormatEmptiesTheLabelAndLogs) {
    Engine::LogCapture log;
    EXPECT_EQ(Shows(10, "{0}"), "");
    EXPECT_THAT(log.Messages(Engine::LogType::Error),
                ::testing::Contains("TimerDisplayerFormat not implemented!"));
}

}  // namespace
}  // namespace ComponentsTest
