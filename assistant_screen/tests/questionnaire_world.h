/*
 * Builds the app around the questionnaire so that tests can drive it by taps. The constructor sets
 * the screen size and remote values, ComposeQuestionnaire binds the fakes and bootstraps the
 * service, and Open starts a run whose steps are then read through Step and Gate. The fakes are
 * shared between the fixture and the container, so a test can change a permission or a remote
 * value midway and the app sees it. Taps and typing advance the virtual clock themselves, so
 * checks can follow directly.
 */
#pragma once
// The parents' questionnaire as the app holds it: the overlay stack with the drawn questionnaire,
// the root alerts with the drawn age gate, and the onboarding service over save packages kept as
// texts, in the shell's test world on a phone-sized screen; recorded analytics and scripted
// permissions.
#include <memory>
#include <string>

#include "assistant_screen/onboarding/user_on_boarding_service.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "assistant_screen/questionnaire/questionnaire_templates.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "engine/log.h"
#include "modals_fakes.h"
#include "profile/testing/text_saving_service.h"
#include "shell_test_world.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"
#include "ui/testing/answer_age_gate.h"

namespace QuestionnaireTest {

using Services::RemoteConfig::ParameterVariant;
using UI::OnBoarding::OnBoardingScreen;

class QuestionnaireWorld : public ShellTest::ShellWorld {
  protected:
    QuestionnaireWorld() {
        // A third of the phone's reference size, as the screens' image tests draw them.
        Engine::Screen::SetSize(360, 640);
        UI::Shell::Templates::ScaleWithScreen(canvas->GameObject());
        // Defaults that let the questionnaire open and put the age gate in front of it. They are
        // set before composing because the service reads its settings in Bootstrap().
        remote->values["showOnBoarding"] = ParameterVariant(std::string("true"));
        remote->values["ageCheckPlacements"] = ParameterVariant(std::string("[0,1]"));
        remote->values["showAgeCheckScreenCloseButton"] = ParameterVariant(std::string("true"));
    }

    void ComposeQuestionnaire() {
        // Both the extra alert and the overlay navigator are registered ahead of Compose(), which
        // builds the container from them.
        moreAlerts = {UI::Shell::Templates::AgeCheckAlert()};
        AddNavigator<Zorbin::Navigation::StackNavigatorInstaller>(
            UI::NavigatorsIds::OverlayScreens, {UI::OnBoarding::Templates::OnBoardingScreen()});
        Compose([this](Di::Context& c) {
            c.AddBindings([this](Di::Container& container) {
                container.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
                container.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
                container.BindInstance<Services::Permissions::IPermissionService>(permissions);
                container.BindInstance<Services::SavingService::ISavingService>(saving);
            });
            c.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
            c.AddInstaller<Services::UserOnBoarding::UserOnBoardingServiceInstaller>();
        });
        // Resolved only after Compose(), when the container exists.
        overlay =
            app.Container().ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::OverlayScreens);
        service = app.Container().Resolve<Services::UserOnBoarding::UserOnBoardingService>();
        // Comes before any use of the service, since its settings and saved data are loaded here.
        // The listener is added last and so counts only updates raised afterwards.
        service->Bootstrap();
        service->DataUpdated().AddListener(countUpdates);
    }

    // Starts the questionnaire and lets its first step settle.
    void Open() {
        // Kept in the fixture so a test can ask later whether the questionnaire has ended.
        run = service->StartOnboarding();
        loop.RunFor(0.5);
    }

    Engine::Ref<OnBoardingScreen> Questionnaire() const { return overlay->Current().As<OnBoardingScreen>(); }
    template <class T>
    Engine::Ref<T> Step() const {
        // Once the questionnaire has closed the overlay holds no such screen, and the answer is an
        // empty reference. A step of another type gives the same, so ASSERT_TRUE(Step<T>()) also
        // checks which step is showing.
        auto screen = Questionnaire();
        if (!screen) return {};
        return screen->StepsNavigator()->Current().As<T>();
    }
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() const {
        return alerts->Current().As<UI::Shell::AgeCheck::AgeCheckAlert>();
    }

    template <class T>
    void Tap(const Engine::Ref<T>& widget) {
        // The half second lets the button's animation run and the step change that follows it
        // settle.
        ui.Tap(widget->GameObject());
        loop.RunFor(0.5);
    }
    void PassGate() {
        // The gate must be showing, because it is dereferenced straight away.
        UI::Testing::TapTheAnswer(ui, *Gate());
        loop.RunFor(1);
    }
    // Selects the field by a tap and types into it.
    void TypeInto(const Engine::Ref<UI::OnBoarding::InputField>& field, const std::string& text) {
        // The tap has to come first: the text goes to whichever field is selected.
        ui.Tap(field->GameObject());
        script->Type(text);
        ui.Flush();
        loop.RunFrames(2);
    }

    int Count(const std::string& event) const {
        // Counts whole-text matches, so the event has to be written with all its parameters,
        // exactly as recorded.
        int count = 0;
        for (const auto& e : analytics->events) count += e == event ? 1 : 0;
        return count;
    }

    // Starts capturing before the constructor body runs, so messages logged while composing are
    // included.
    Engine::LogCapture log;
    std::shared_ptr<ModalsTest::RecordingAnalytics> analytics =
        std::make_shared<ModalsTest::RecordingAnalytics>();
    std::shared_ptr<ModalsTest::ScriptedRemoteConfig> remote =
        std::make_shared<ModalsTest::ScriptedRemoteConfig>();
    std::shared_ptr<ModalsTest::ScriptedPermissions> permissions =
        std::make_shared<ModalsTest::ScriptedPermissions>();
    // Declared ahead of saving, which is constructed from it; members are initialised in the order
    // of their declaration.
    std::shared_ptr<Services::SavingService::Testing::TextSavingService::Texts> texts =
        std::make_shared<Services::SavingService::Testing::TextSavingService::Texts>();
    std::shared_ptr<Services::SavingService::Testing::TextSavingService> saving =
        std::make_shared<Services::SavingService::Testing::TextSavingService>(texts);
    std::shared_ptr<Zorbin::Navigation::StackNavigator> overlay;
    std::shared_ptr<Services::UserOnBoarding::UserOnBoardingService> service;
    Async::Task<> run;
    int updates = 0;
    // Held as a member so that the listener lasts as long as the fixture whose counter it raises.
    Engine::Delegate<void()> countUpdates{[this] { ++updates; }};
};

}  // namespace QuestionnaireTest
