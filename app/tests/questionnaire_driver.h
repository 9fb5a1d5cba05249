#pragma once
// A parent at the composed app's questionnaire and age gate, by taps on the drawn widgets: the
// current step, the gate and its keypad, and the steps answered with a name and an age.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "app/composition/app_host.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/ui_driver.h"
#include "engine/testing/virtual_loop.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/testing/answer_age_gate.h"

namespace AppTest {

class QuestionnaireDriver {
  public:
    QuestionnaireDriver(const std::unique_ptr<App::AppHost>& app, Engine::Testing::UiDriver& ui,
                        Engine::Testing::VirtualLoop& loop, Engine::Input::ScriptedInput& script)
        : _app(app), _ui(ui), _loop(loop), _script(script) {}

    std::shared_ptr<Zorbin::Navigation::StackNavigator> Overlay() const {
        return _app->Container().ResolveId<Zorbin::Navigation::StackNavigator>(
            UI::NavigatorsIds::OverlayScreens);
    }
    // The questionnaire's current step when it is a T.
    template <class T>
    Engine::Ref<T> Step() const {
        auto questionnaire = Overlay()->Current().As<UI::OnBoarding::OnBoardingScreen>();
        return questionnaire ? questionnaire->StepsNavigator()->Current().As<T>() : Engine::Ref<T>();
    }
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() const {
        return _app->Container()
            .ResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::AlertsNavigator)
            ->Current()
            .As<UI::Shell::AgeCheck::AgeCheckAlert>();
    }
    template <class T>
    void Tap(const Engine::Ref<T>& widget) {
        _ui.Tap(widget->GameObject());
        _loop.RunFor(0.5);
    }
    // Answers the gate's sum on its keypad.
    void PassGate() {
        ASSERT_TRUE(Gate()) << "the age gate shows";
        UI::Testing::TapTheAnswer(_ui, *Gate());
        _loop.RunFor(1);
    }
    // From the first step: the gate (unless a parent passed it just before), the name, the age
    // pad's seventh button (7), no topics or wishes, no microphone.
    void Answer(const std::string& childName, bool gatePassedBefore = false) {
        Tap(Step<UI::OnBoarding::InfoOnBoardingStepScreen>()->ContinueButton());
        if (Gate())
            PassGate();
        else
            ASSERT_TRUE(gatePassedBefore) << "the questionnaire is behind the age gate";
        auto name = Step<UI::OnBoarding::NameOnBoardingStepScreen>();
        ASSERT_TRUE(name);
        _ui.Tap(name->GetFieldParts().inputField->GameObject());
        _script.Type(childName);
        _ui.Flush();
        _loop.RunFrames(2);
        Tap(name->GetFieldParts().continueButton);
        Tap(Step<UI::OnBoarding::ChildAgeOnBoardingStepScreen>()->Pad()->Buttons()[6]);
        Tap(Step<UI::OnBoarding::TopicsOnBoardingStepScreen>()->GetParts().skip);
        Tap(Step<UI::OnBoarding::ParentsWishesOnBoardingScreen>()->GetParts().skip);
        Tap(Step<UI::OnBoarding::MicrophoneAccessOnBoardingStepScreen>()->DontAllowButton());
    }

  private:
    const std::unique_ptr<App::AppHost>& _app;
    Engine::Testing::UiDriver& _ui;
    Engine::Testing::VirtualLoop& _loop;
    Engine::Input::ScriptedInput& _script;
};

}  // namespace AppTest
