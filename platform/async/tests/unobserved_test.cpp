/*
 * Checks which failures reach the unobserved exception handler and when, and how work posted to
 * the main thread is run. A fault counts as observed once somebody awaits the task or reads its
 * result; otherwise it is reported when the last handle goes, or at once if the task was
 * forgotten. The fixture installs a handler that adds the messages to a list, which the tests
 * compare. Reports from other threads are queued and arrive with the next drain.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using namespace Async;

namespace {

class UnobservedTest : public Testing::AsyncTest {};

std::exception_ptr Error(const char* message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

// Awaiting observes the fault of the given task and passes it on to the task returned here, so one
// failure moves along without being reported twice.
Task<> Relay(Task<> task) {
    co_await task;
}

TEST_F(UnobservedTest, ForgetReportsAFaultWhenItHappens) {
    CompletionSource<> source;
    Relay(source.Task()).Forget();
    EXPECT_TRUE(unobserved.empty());
    source.TrySetException(Error("forgotten"));
    EXPECT_EQ(unobserved, std::vector<std::string>{"forgotten"});

    // The task has already failed, so Forget itself does the reporting.
    FromException(Error("already")).Forget();
    EXPECT_EQ(unobserved, (std::vector<std::string>{"forgotten", "already"}));
}

TEST_F(UnobservedTest, NothingIsReportedForCancellationsOrQuietTasks) {
    CompletionSource<> cancelled;
    Relay(cancelled.Task()).Forget();
    cancelled.TrySetCanceled();
    FromCanceled().Forget();
    { auto dropped = FromCanceled(); }

    CompletionSource<> faulted;
    // Quiet forgetting drops the fault whether it comes later, as here, or is already present, as
    // in the next call.
    Relay(faulted.Task()).ForgetQuietly();
    faulted.TrySetException(Error("quiet"));
    FromException(Error("quiet too")).ForgetQuietly();
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(UnobservedTest, AFaultNobodyReadIsReportedWhenTheLastHandleGoes) {
    struct Case {
        const char* name;
        // What the case does with the faulted task while its handles are still alive.
        std::function<void(const Task<>&)> use;
        bool reported;
    };
    const Case cases[] = {
        {"dropped", [](const Task<>&) {}, true},
        {"result read", [](const Task<>& t) { EXPECT_THROW(t.GetResult(), std::runtime_error); }, false},
        {"awaited", [](const Task<>& t) { Relay(t).ForgetQuietly(); }, false},
        {"status only", [](const Task<>& t) { EXPECT_EQ(t.Status(), TaskStatus::Faulted); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps adding to the same list, so reports from the previous case have to go
        // first.
        unobserved.clear();
        {
            CompletionSource<> source;
            auto task = source.Task();
            source.TrySetException(Error("unread"));
            c.use(task);
            // Both the source and the task handle still exist here, so a report may not come
            // before the closing brace. Asking for the status alone does not count as reading the
            // fault.
            EXPECT_TRUE(unobserved.empty());
        }
        EXPECT_EQ(unobserved.size(), c.reported ? 1u : 0u);
    }
}

TEST_F(UnobservedTest, ReportsFromOtherThreadsReachTheHandlerOnTheMainThread) {
    std::thread worker([] {
        ReportUnobservedException(Error("from worker"));
        // An exception that leaves a posted job goes to the handler too, and does not escape from
        // Drain.
        MainThread::Post([] { throw std::runtime_error("posted"); });
    });
    worker.join();
    EXPECT_TRUE(unobserved.empty());
    MainThread::Drain();
    EXPECT_EQ(unobserved, (std::vector<std::string>{"from worker", "posted"}));
}

TEST(MainThreadTest, DrainRunsWhatWasPostedBeforeItInOrder) {
    // This test has no fixture, so it has to name the main thread itself before posting and
    // draining.
    MainThread::BindToCurrentThread();
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) MainThread::Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // The outer job runs in the first drain and posts the inner one during it. That leaves the
    // inner job for the second drain, so the size is exactly 100 after the first and -1 comes
    // last.
    MainThread::Post([&] { MainThread::Post([&] { ran.push_back(-1); }); });
    MainThread::Drain();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    MainThread::Drain();
    EXPECT_EQ(ran.back(), -1);

    // Draining is refused on any thread but the bound one.
    std::thread other([] { EXPECT_THROW(MainThread::Drain(), InvalidOperationException); });
    other.join();
}

}  // namespace
