/*
 * Checks the signal bus that a container hands out: which signals it accepts, when it warns, in
 * what order subscribers run, and how a sub-container's bus relates to its parent's. The fixture
 * installs the bus on a fresh root container and declares three signals before a test starts. The
 * tests about order compare a journal that the subscribers append to, so one comparison covers
 * both who ran and when. SceneOnlySignal is left undeclared on the root and serves there as the
 * unknown signal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "di/di.h"
#include "engine/log.h"

namespace {

struct AppLoadingProgressSignal {
    float progress = 0;
};
struct AppBootstrappedSignal {};
struct TimerExpiredSignal {
    std::string key;
};
struct SceneOnlySignal {};

// Has one handler that takes the signal and one that takes nothing, the two forms a subscriber may
// have. Their journal entries differ, so a test can tell which of them ran.
struct Listener {
    std::vector<std::string>* journal;
    void OnProgress(const AppLoadingProgressSignal& s) {
        // std::to_string writes six decimals, so 0.5f is journalled as "progress 0.500000", the
        // exact text the tests expect.
        journal->push_back("progress " + std::to_string(s.progress));
    }
    void OnAnyProgress() { journal->push_back("progress"); }
};

class SignalBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Di::SignalBusInstaller::Install(*root);
        root->DeclareSignal<AppLoadingProgressSignal>().OptionalSubscriber();
        root->DeclareSignal<AppBootstrappedSignal>().OptionalSubscriber();
        // Declared without OptionalSubscriber, so firing it with nobody listening logs a warning.
        root->DeclareSignal<TimerExpiredSignal>();
        bus = root->Resolve<Di::SignalBus>();
    }
    std::shared_ptr<Di::Container> root = Di::Container::Create();
    std::shared_ptr<Di::SignalBus> bus;
    std::vector<std::string> journal;
    Listener listener{&journal};
};

TEST_F(SignalBusTest, UndeclaredSignalsAreRejectedByName) {
    // Compares the whole message, not just the exception type. FAIL returns from this lambda
    // alone, so the remaining cases still run after one fails.
    auto expectThrows = [](auto action, const std::string& message) {
        try {
            action();
            FAIL() << "no exception for " << message;
        } catch (const Di::SignalException& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    // The bus names a signal by its qualified type name, so renaming or moving the struct changes
    // the expected text.
    const std::string name = "(anonymous namespace)::SceneOnlySignal";
    expectThrows([&] { bus->Fire<SceneOnlySignal>(); }, "Fired undeclared signal '" + name + "'");
    expectThrows([&] { bus->Subscribe<SceneOnlySignal>([] {}); },
                 "Subscribed to undeclared signal '" + name + "'");
    expectThrows([&] { bus->Unsubscribe<SceneOnlySignal>(Engine::Delegate<void()>([] {})); },
                 "Unsubscribed from undeclared signal '" + name + "'");
    EXPECT_FALSE(bus->TryUnsubscribe<SceneOnlySignal>(Engine::Delegate<void()>([] {})));
    // SetUp has already declared this signal on the same container, and a second declaration is
    // refused.
    EXPECT_THROW(root->DeclareSignal<TimerExpiredSignal>(), Di::SignalException);
}

TEST_F(SignalBusTest, OnlyRequiredSignalsWarnWhenNobodyListens) {
    Engine::LogCapture log;
    bus->Fire(AppLoadingProgressSignal{0.3f});
    bus->Fire<AppBootstrappedSignal>();
    EXPECT_TRUE(log.Messages(Engine::LogType::Warning).empty());

    bus->Fire(TimerExpiredSignal{"daily"});
    auto warnings = log.Messages(Engine::LogType::Warning);
    // An assertion that stops the test, because the next check indexes warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'(anonymous namespace)::TimerExpiredSignal'"), std::string::npos)
        << warnings[0];

    // Without this the earlier warning would still be captured, and the last check could not show
    // that a subscriber silences it.
    log.Clear();
    bus->Subscribe<TimerExpiredSignal>([](const TimerExpiredSignal&) {});
    bus->Fire(TimerExpiredSignal{"daily"});
    EXPECT_TRUE(log.Messages(Engine::LogType::Warning).empty());
}

TEST_F(SignalBusTest, BothFormsAreCalledInSubscriptionOrderAndRemovedByIdentity) {
    // Kept in a variable because the same delegate is needed again below to unsubscribe.
    Engine::Delegate<void(const AppLoadingProgressSignal&)> lambda = [&](const AppLoadingProgressSignal&) {
        journal.push_back("lambda");
    };
    bus->Subscribe<AppLoadingProgressSignal>(&listener, &Listener::OnProgress);
    bus->Subscribe<AppLoadingProgressSignal>(&listener, &Listener::OnAnyProgress);
    bus->Subscribe(lambda);
    bus->Fire(AppLoadingProgressSignal{0.5f});
    EXPECT_EQ(journal, (std::vector<std::string>{"progress 0.500000", "progress", "lambda"}));

    // A member delegate made anew equals the subscribed one; a lambda delegate only equals its copies.
    bus->Unsubscribe(Engine::Delegate(&listener, &Listener::OnProgress));
    EXPECT_FALSE(bus->TryUnsubscribe<AppLoadingProgressSignal>(
        Engine::Delegate<void(const AppLoadingProgressSignal&)>([&](const AppLoadingProgressSignal&) {})));
    // OnProgress was removed just above. Removing it again throws here, whereas TryUnsubscribe
    // reports a missing subscriber by returning false.
    EXPECT_THROW(bus->Unsubscribe<AppLoadingProgressSignal>(&listener, &Listener::OnProgress),
                 Di::SignalException);
    journal.clear();
    bus->Fire(AppLoadingProgressSignal{0.7f});
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "lambda"}));

    bus->Unsubscribe(lambda);
    bus->Unsubscribe<AppLoadingProgressSignal>(&listener, &Listener::OnAnyProgress);
    EXPECT_EQ(bus->SubscriberCount<AppLoadingProgressSignal>(), 0u);
}

TEST_F(SignalBusTest, SubscribersChangedDuringFireTakeEffectFromTheNextFire) {
    Engine::Delegate<void()> late = [&] { journal.push_back("late"); };
    Engine::Delegate<void()> second = [&] { journal.push_back("second"); };
    // Changes the subscriber list while the bus is calling it. The first fire still reaches
    // "second", although it has just been removed, and does not yet reach "late".
    Engine::Delegate<void()> first = [&] {
        journal.push_back("first");
        bus->Subscribe<AppBootstrappedSignal>(late);
        bus->TryUnsubscribe<AppBootstrappedSignal>(second);
    };
    bus->Subscribe<AppBootstrappedSignal>(first);
    bus->Subscribe<AppBootstrappedSignal>(second);
    bus->Fire<AppBootstrappedSignal>();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));

    journal.clear();
    // Left subscribed, "first" would run again and subscribe "late" once more, so the journal
    // would no longer show just the result of the first fire.
    bus->Unsubscribe<AppBootstrappedSignal>(first);
    bus->Fire<AppBootstrappedSignal>();
    EXPECT_EQ(journal, (std::vector<std::string>{"late"}));
}

TEST_F(SignalBusTest, SceneBusSeesProjectSignalsAndDropsItsSubscriptionsAtTeardown) {
    auto scene = root->CreateSubContainer();
    scene->DeclareSignal<SceneOnlySignal>().OptionalSubscriber();
    auto sceneBus = scene->Resolve<Di::SignalBus>();
    // The scene has its own bus, which is what allows its subscriptions to be dropped separately.
    ASSERT_NE(sceneBus, bus);

    bus->Subscribe<AppLoadingProgressSignal>(&listener, &Listener::OnProgress);
    sceneBus->Subscribe<AppLoadingProgressSignal>(&listener, &Listener::OnAnyProgress);
    sceneBus->Fire(AppLoadingProgressSignal{1.0f});  // a scene fires a project signal
    EXPECT_EQ(journal, (std::vector<std::string>{"progress 1.000000", "progress"}));
    // Visibility goes one way: the scene's bus knows the root's signals, but the root's bus
    // rejects one declared on the scene.
    EXPECT_THROW(bus->Fire<SceneOnlySignal>(), Di::SignalException);
    EXPECT_NO_THROW(sceneBus->Fire<SceneOnlySignal>());

    // Disposing the scene removes OnAnyProgress, subscribed through its bus, while OnProgress on
    // the root's bus keeps receiving.
    scene->Dispose();
    journal.clear();
    bus->Fire(AppLoadingProgressSignal{1.0f});
    EXPECT_EQ(journal, (std::vector<std::string>{"progress 1.000000"}));
}

}  // namespace
