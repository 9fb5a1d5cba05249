// The pet's first appearance inside the greeting onboarding, on the virtual clock: the stage is set
// without moving the pet, the show's steps in order with the taps that burst the gum, and a show
// that breaks off giving the pet back its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greeting_world.h"

namespace ChatTest {
namespace {

using Controller = UI::Navigation::Scenes::Main::Screens::AssistantScreen::OnBoardingEnvironmentController;
using AppearanceIds = UI::Navigation::Scenes::Main::Screens::AssistantScreen::OnBoardingAppearanceIds;

// The pet's stand-in: a view that is never woken (its looks are not the show's business), where
// the pet stands in its room.
struct PetStage {
    // Called once the world's scenes exist.
    void Bind(Di::Container& c) {
        // The object is switched off before the view is added, since a component added to an
        // active object would be woken straight away.
        pet = Engine::GameObject::Create("Pet");
        pet->SetActive(false);
        view = pet->AddComponent<Game::Mooble::View::MoobleView>();
        // The place is set before the scene starts, so it is the position the show has to return
        // the pet to.
        pet->Transform().SetPosition(kPetPlace);
        floorGum = Engine::GameObject::Create("FloorGum");
        bubbleContainer = Engine::GameObject::Create("BubbleContainer");
        c.Bind<Game::Mooble::View::MoobleView>().FromInstance(view.Lock());
        c.Bind<Engine::GameObject>()
            .WithId(AppearanceIds::BUBBLE_GUM_ON_FLOOR_ID)
            .FromInstance(floorGum.Lock());
        // Transform() gives a reference, so it is wrapped in a Ref first to obtain the shared
        // pointer that FromInstance takes.
        c.Bind<Engine::Transform>()
            .WithId(AppearanceIds::BUBBLE_CONTAINER_ID)
            .FromInstance(Engine::Ref<Engine::Transform>(bubbleContainer->Transform()).Lock());
        // The gum is bound as a template with a function that builds it, so the object comes into
        // being when the template is instantiated and not at binding time.
        c.Bind<Engine::Template>()
            .WithId(AppearanceIds::BUBBLE_GUM_TEMPLATE_ID)
            .FromValue(Engine::Template("BubbleGum", [] {
                auto gum = Engine::GameObject::Create("BubbleGum");
                gum->AddComponent<Game::Squishing::BubbleGumInstance>();
                return gum;
            }));
    }

    static constexpr Engine::Vector3 kPetPlace{0, 0.1f, -1};
    Engine::Ref<Engine::GameObject> pet, floorGum, bubbleContainer;
    Engine::Ref<Game::Mooble::View::MoobleView> view;
};

// PetStage stands first among the bases, so its members are constructed before GreetingWorld's
// constructor, which is handed the callback that fills them.
class FirstAppearance : protected PetStage, public GreetingWorld {
  protected:
    FirstAppearance() : GreetingWorld({{"isOnBoardingAppearanceEnabled", "true"}}, BindStage()) {}

    // The scene's stage and the show's prerecorded lines, there before the scene starts.
    std::function<void(Di::Container&)> BindStage() {
        // The callback captures pointers to the stage and the services, not copies, so the objects
        // it creates and the lines it adds are the ones the tests look at later.
        return [stage = static_cast<PetStage*>(this),
                lines = static_cast<GreetingServices*>(this)](Di::Container& c) {
            stage->Bind(c);
            // One prerecorded line is added for each step of the show. The texts differ, so a test
            // can tell from the shown answer which step has been reached.
            for (auto [step, text] : std::vector<std::pair<GreetOnBoardingStep, std::string>>{
                     {GreetOnBoardingStep::AppearanceGreet, "Wheee! Here I am!"},
                     {GreetOnBoardingStep::StuckInGumOhNo, "Oh no!"},
                     {GreetOnBoardingStep::StuckInGumImStuck, "I'm stuck in my gum!"},
                     {GreetOnBoardingStep::StuckInGumTapToBubble, "Tap the bubble to pop it!"},
                     {GreetOnBoardingStep::AfterGettingUp, "Phew, thank you!"},
                     {GreetOnBoardingStep::GreetAfterAppearance, "I'm Mooble, nice to meet you!"},
                     {GreetOnBoardingStep::Explanation, "Who is with me today?"},
                     {GreetOnBoardingStep::ForParent, "Hello, grown-up!"}})
                lines->configs->onBoardingResponseConfigs.push_back({Line(step, text), nullptr});
        };
    }
    Engine::Vector3 PetPosition() const { return pet->Transform().Position(); }
    // Each tap is delivered as the end of a squish. The gum is fetched anew for every tap and must
    // still exist, so no frames run until all the taps are in.
    void TapGum(int times) {
        for (int i = 0; i < times; ++i) controller->BubbleGum()->OnSquishingEnd();
        loop.RunFrames(2);
    }
    // Reduces the analytics to entries such as "started Blow gum", in the order they were sent. An
    // event of this category without a stage name makes at() throw, so it cannot slip by
    // unnoticed.
    std::vector<std::string> StageLog() const {
        std::vector<std::string> stages;
        for (const auto& event : analytics->events)
            if (event.category == "greetings_step")
                stages.push_back(event.action + " " + event.parameters.at("stage_name"));
        return stages;
    }
};

TEST_F(FirstAppearance, SettingTheStageLeavesThePetInItsRoom) {
    // The constructor has already brought the scene up with the appearance enabled, yet the show
    // has not started, so the pet must stand exactly where it was put.
    EXPECT_EQ(PetPosition(), kPetPlace) << "a child who never opens the chat still finds the pet";
    ASSERT_TRUE(controller->BubbleGum());
    EXPECT_FALSE(controller->BubbleGum()->GameObject().ActiveSelf()) << "no gum before the show";
    EXPECT_FALSE(floorGum->ActiveSelf());
    // The tap counts in the tests below rest on this number: four taps and then one, or five
    // together.
    EXPECT_EQ(controller->TargetBubbleTapsCount(), 5);
}

TEST_F(FirstAppearance, ThePetJumpsInGetsStuckInItsGumIsFreedByTapsAndThenGreets) {
    // The answers are given before the start so that the show does not have to wait for them and
    // the times below depend on its own steps alone.
    AnswerAll();
    ASSERT_TRUE(Start());
    loop.RunFrames(2);
    // The pet's own place has a height of 0.1, so a height above 5 shows that the show has lifted
    // it away.
    EXPECT_GT(PetPosition().y, 5) << "out of sight until it jumps in";
    EXPECT_TRUE(controller->BubbleGum()->GameObject().ActiveSelf());
    loop.RunFor(0.5);
    EXPECT_FLOAT_EQ(PetPosition().y, 0) << "landed";

    // Twelve seconds on the virtual clock carry the show through the landing and the spoken lines
    // to the step that waits for taps.
    loop.RunFor(12);
    EXPECT_EQ(ShownAnswer(), "Tap the bubble to pop it!");
    EXPECT_EQ(Stages("started", "Burst the gum"), 1);
    // Two more seconds follow the fourth tap, so a bubble that bursts by itself or one tap early
    // would be caught.
    TapGum(4);
    loop.RunFor(2);
    EXPECT_TRUE(controller->BubbleGum()) << "four taps are not enough";
    TapGum(1);
    loop.RunFor(0.5);
    EXPECT_FALSE(controller->BubbleGum()) << "the bubble burst";
    EXPECT_TRUE(floorGum->ActiveSelf()) << "the burst gum lies on the floor";

    loop.RunFor(12);
    EXPECT_TRUE(Shown(roleButtons));
    EXPECT_FALSE(controller->IsPetHidden());
    // Every stage is completed before the next one starts. The last has no completed entry because
    // no role button has been tapped yet.
    EXPECT_EQ(StageLog(),
              (std::vector<std::string>{"started Appearance", "completed Appearance", "started Blow gum",
                                        "completed Blow gum", "started Burst the gum",
                                        "completed Burst the gum", "started Gratitude", "completed Gratitude",
                                        "started Greetings", "completed Greetings", "started Two buttons"}));
    EXPECT_FALSE(container->Resolve<MainAssistantScreenStateData>()->IsOnBoardingAppearance);
}

// The show is broken off at the same point in two ways, by a failing reaction and by the greeting
// being disposed.
TEST_F(FirstAppearance, AShowThatBreaksOffGivesThePetItsPlaceBack) {
    struct Case {
        std::string name;
        bool chatGoes;
    };
    // The disposing case comes last because the greeting is gone after it and could not be started
    // for another round.
    for (const Case& c :
         std::vector<Case>{{"the pet cannot stand up", false}, {"the chat goes mid-show", true}}) {
        SCOPED_TRACE(c.name);
        // Each round makes the greeting due again, and the frames after the request let it take
        // effect before the next start.
        onBoarding->wasGreet = false;
        onBoarding->RequestPersonalization();
        loop.RunFrames(2);
        AnswerAll();
        ASSERT_TRUE(Start());
        loop.RunFor(12);
        // Without this check the test could pass on a show that had not yet taken the pet away.
        ASSERT_TRUE(controller->IsPetHidden());
        if (c.chatGoes) {
            greeting->Dispose();
        } else {
            // The failure is set only once the pet is stuck, so the earlier steps play normally.
            // The five taps then burst the gum and lead into the getting up that fails.
            reactions->failure = "no animator";
            TapGum(5);
        }
        loop.RunFor(5);
        EXPECT_EQ(PetPosition(), kPetPlace);
        EXPECT_FALSE(controller->IsPetHidden());
        // After a failed show the chat lives on, so its headers must be back and the flag cleared.
        // With the greeting disposed, the pet's place and visibility are what is checked.
        if (!c.chatGoes) {
            EXPECT_TRUE(Shown(headerContainer));
            EXPECT_FALSE(container->Resolve<MainAssistantScreenStateData>()->IsOnBoardingAppearance);
        }
        // The failure is cleared so that it does not carry over into the next round.
        reactions->failure.reset();
    }
}

}  // namespace
}  // namespace ChatTest
