#include <gtest/gtest.h>

#include "material_visualizers_support.h"
#include "pet/view/customization/visualizers/hat_prefab_visualizer.h"
#include "tween/tween.h"

namespace {

using namespace Game::Customization;
using Engine::Ref;
using VisualizersTest::Item;
using VisualizersTest::Look;

class HatVisualizerTest : public VisualizersTest::Stage {
  protected:
    void SetUp() override {
        Stage::SetUp();
        party = AddObject("Pet/Hat/Party", {1.2f, 1.2f, 1.2f});
        crown = AddObject("Pet/Hat/Crown");
        partyHat = std::make_shared<Item<HatConfig>>("Hat_Party", party);
        crownHat = std::make_shared<Item<HatConfig>>("Hat_Crown", crown);
        head = Ref<Engine::Transform>(Engine::GameObject::Create("head")->Transform());
        hat = Add<HatPrefabVisualizer>("hat");
        hat->SetCustomizationType(CustomizationType::Hat);
        hat->SetTarget(head);
    }

    Async::Task<> Wear(std::shared_ptr<const HatConfig> item, bool animate = false) {
        auto look = Look();
        look.hat = std::move(item);
        return hat->ApplyProfile(look, animate);
    }

    // The hats under the head, by name.
    std::vector<std::string> Worn() const {
        std::vector<std::string> names;
        for (int i = 0; i < head->ChildCount(); ++i) names.push_back(head->GetChild(i).GameObject().Name());
        return names;
    }

    std::shared_ptr<Engine::AssetReferenceGameObject> party, crown;
    std::shared_ptr<const HatConfig> partyHat, crownHat;
    Ref<Engine::Transform> head;
    Ref<HatPrefabVisualizer> hat;
};

// With both switches on, the old hat shrinks away over 0.25 s while the new one grows to its own
// scale; with either off, the old hat vanishes at once and the new one is shown at full size.
TEST_F(HatVisualizerTest, ChangingTheHatAnimatesOnlyWhenBothSwitchesAreOn) {
    struct Case {
        bool animate, appearAnimated;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "animate " << c.animate << ", appear animated " << c.appearAnimated);
        hat->SetAppearAnimated(c.appearAnimated);
        Await(Wear(crownHat));
        loop.RunFrame();
        const Ref<Engine::GameObject> old = hat->CurrentObject();
        Await(Wear(partyHat, c.animate));
        const Ref<Engine::GameObject> shown = hat->CurrentObject();
        ASSERT_TRUE(shown);
        EXPECT_EQ(&shown->Transform().Parent()->GameObject(), &head->GameObject());
        if (c.animate && c.appearAnimated) {
            // OutBack both ways: the new hat starts small and overshoots its own scale, the old
            // one overshoots zero before it goes.
            EXPECT_LT(shown->Transform().LocalScale().x, 0.1f);
            float largest = 0, smallest = 1;
            for (double t = 0; t < 0.22; t += Engine::Testing::VirtualLoop::kFrame) {
                loop.RunFrame();
                ASSERT_TRUE(old.IsAlive()) << "still shrinking at " << t;
                largest = std::max(largest, shown->Transform().LocalScale().x);
                smallest = std::min(smallest, old->Transform().LocalScale().x);
            }
            EXPECT_GT(largest, 1.2f);
            EXPECT_LT(smallest, 0.0f);
            loop.RunFor(0.1);
        } else {
            loop.RunFrame();
        }
        EXPECT_FALSE(old.IsAlive());
        EXPECT_EQ(shown->Transform().LocalScale(), Engine::Vector3(1.2f, 1.2f, 1.2f));
        EXPECT_EQ(Worn(), std::vector<std::string>{"Pet/Hat/Party(Clone)"});
        EXPECT_EQ(Holders(*crown), 0) << "the replaced hat is handed back";
        EXPECT_EQ(Holders(*party), 1);
        Await(Wear(nullptr));
        loop.RunFor(0.3);
        EXPECT_TRUE(Worn().empty());
    }
}

TEST_F(HatVisualizerTest, TheSameHatAgainDoesNothing) {
    Await(Wear(partyHat, true));
    loop.RunFor(0.3);
    const Ref<Engine::GameObject> shown = hat->CurrentObject();
    Await(Wear(partyHat, true));
    EXPECT_EQ(hat->CurrentObject(), shown);
    EXPECT_FALSE(Tween::IsTweening(Ref<Engine::Transform>(shown->Transform())));
    EXPECT_EQ(source->LoadCount("Pet/Hat/Party"), 1);
    EXPECT_EQ(Holders(*party), 1);
}

// A look whose hat is still loading when a newer look arrives never shows that hat, and nothing
// of it stays held, whichever load ends first.
TEST_F(HatVisualizerTest, ALatePassForAnEarlierLookShowsNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<const HatConfig> newer;
        std::vector<std::string> worn;
    };
    for (const auto& c : {Case{"newer look without a hat", nullptr, {}},
                          Case{"newer look with another hat", crownHat, {"Pet/Hat/Crown(Clone)"}}}) {
        SCOPED_TRACE(c.name);
        source->Hold("Pet/Hat/Party");
        auto earlier = Wear(partyHat);
        loop.RunFrames(2);
        Await(Wear(c.newer));
        source->Resume("Pet/Hat/Party");
        Await(earlier);
        loop.RunFrames(2);
        EXPECT_EQ(Worn(), c.worn);
        EXPECT_EQ(Holders(*party), 0);
        EXPECT_EQ(Holders(*crown), c.newer ? 1 : 0);
        Await(Wear(nullptr));
        loop.RunFrame();
    }
}

// A hat that can never be loaded fails the pass; the same hat in a later look tries again.
TEST_F(HatVisualizerTest, AHatThatNeverLoadsFailsThePassAndIsTriedAgain) {
    source->FailNext("Pet/Hat/Party", -1);
    auto pass = Wear(partyHat);
    loop.RunUntil([&] { return pass.IsCompleted(); }, 2000, 0.5);
    EXPECT_EQ(pass.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(pass.GetResult(), std::exception);
    EXPECT_TRUE(Worn().empty());
    source->FailNext("Pet/Hat/Party", 0);
    Await(Wear(partyHat), 2000);
    EXPECT_EQ(Worn(), std::vector<std::string>{"Pet/Hat/Party(Clone)"});
}

}  // namespace
