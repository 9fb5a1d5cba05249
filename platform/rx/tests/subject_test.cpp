#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "rx/subject.h"

using namespace Rx;

TEST(Subject, DeliversOnlyWhatComesAfterSubscribingUntilDisposed) {
    Subject<int> subject;
    subject.OnNext(1);
    std::vector<int> seen;
    auto sub = subject.Subscribe([&](const int& v) { seen.push_back(v); });
    subject.OnNext(2);
    sub->Dispose();
    subject.OnNext(3);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, ObserverMayDisposeItselfOrOthersDuringDelivery) {
    Subject<int> subject;
    std::vector<int> first, second;
    std::shared_ptr<System::IDisposable> a, b;
    a = subject.Subscribe([&](const int& v) {
        first.push_back(v);
        b->Dispose();  // a later observer disposed mid-delivery is not called
    });
    b = subject.Subscribe([&](const int& v) { second.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_TRUE(second.empty());
}

TEST(Subject, CompletionAndErrorEndTheStreamAndReachLateSubscribers) {
    Subject<int> done, failed;
    int completed = 0;
    std::exception_ptr error;
    done.Subscribe(Observer<int>{{}, {}, [&] { ++completed; }});
    done.OnCompleted();
    done.OnNext(1);
    done.Subscribe(Observer<int>{{}, {}, [&] { ++completed; }});
    EXPECT_EQ(completed, 2);
    failed.OnError(std::make_exception_ptr(std::runtime_error("x")));
    failed.Subscribe(Observer<int>{{}, [&](std::exception_ptr e) { error = e; }, {}});
    EXPECT_TRUE(error);
}

TEST(ReplaySubject, HandsLastValueToNewSubscribersDuringSubscribe) {
    ReplaySubject<int> replay;
    std::vector<int> seen;
    replay.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    replay.OnNext(4);
    replay.OnNext(5);
    std::vector<int> late;
    replay.Subscribe([&](const int& v) { late.push_back(v); });
    EXPECT_EQ(late, std::vector<int>{5});
    BehaviorSubject<bool> focus(true);
    bool got = false;
    focus.Subscribe([&](const bool& v) { got = v; });
    EXPECT_TRUE(got);
    EXPECT_TRUE(focus.Value());
}

// A slot outlives its subject only in the list of a delivery under way: an observer that drops
// the subject and then disposes a later subscription must not reach the gone subject, and the
// disposed observer is not called. Neither the subject's end nor a dispose calls an observer.
TEST(Subject, DisposingAfterTheSubjectIsGoneIsSafe) {
    int calls = 0;
    auto counting = [&calls] {
        return Observer<int>{[&calls](const int&) { ++calls; }, [&calls](std::exception_ptr) { ++calls; },
                             [&calls] { ++calls; }};
    };
    std::shared_ptr<System::IDisposable> sub;
    {
        Subject<int> subject;
        sub = subject.Subscribe(counting());
    }
    sub->Dispose();
    EXPECT_EQ(calls, 0);

    auto owned = std::make_unique<Subject<int>>();
    std::shared_ptr<System::IDisposable> later;
    owned->Subscribe([&](const int&) {
        owned.reset();
        later->Dispose();
    });
    later = owned->Subscribe(counting());
    owned->OnNext(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, 0);
}
