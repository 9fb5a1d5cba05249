// The callback orders of every navigator operation, for plain, poolable and decorated screens,
// with steps that complete at once and steps that complete later (held until the test drains them
// in the order they were called).
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "navigation_test_support.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAreArray;

// Runs a table of navigator operations against three kinds of screen, once with steps completing
// at once and once with steps held until a drain. A row's arrange function builds the starting
// state, its act function performs one operation, and the recorder's log is compared with the
// row's list for that mode. The lists are written for poolable screens, and the fixture rewrites
// them for the other kinds. The same rows feed a second test, which counts destroyed and
// deactivated screens through the references the fixture's helpers keep.
enum class Kind { Plain, Poolable, Decorated };

// Declared ahead because the two types need each other: a row's functions take the fixture, and
// the fixture's parameter tuple contains a row.
class Lifecycle;

// The two lists hold the same entries and differ at most in order, which lets the second test
// count releases from one of them for both modes.
struct LifecycleCase {
    const char* name;
    std::function<void(Lifecycle&)> arrange;
    std::function<void(Lifecycle&)> act;
    std::vector<std::string> immediate;
    std::vector<std::string> deferred;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the row as raw bytes.
void PrintTo(const LifecycleCase& value, std::ostream* out) {
    *out << value.name;
}

class Lifecycle : public World, public ::testing::WithParamInterface<std::tuple<LifecycleCase, Kind, bool>> {
  public:
    // The parameter is already set when GoogleTest constructs the fixture, so the templates can be
    // marked poolable before the navigators are built from them.
    Lifecycle() {
        const bool poolable = kind() == Kind::Poolable;
        stack =
            MakeStack({Template<StackA>(poolable), Template<StackB>(poolable), Template<StackC>(poolable)});
        queue =
            MakeQueue({Template<QueueA>(poolable), Template<QueueB>(poolable), Template<QueueC>(poolable)});
        RecordEvents(*stack);
        RecordEvents(*queue);
    }

    Kind kind() const { return std::get<1>(GetParam()); }

    // Gives Decorated screens a label that differs from their default letter, so the log proves
    // that the decorator reached the screen. For StackA the label is "A'"; the other kinds get an
    // empty decorator.
    template <class S>
    ContextDecorator Decorator() {
        if (kind() != Kind::Decorated) return {};
        return BindLabel(Decorated(std::string(1, LetterOf<S>())));
    }
    // Keeps the returned reference so that the screen's fate can be checked after the navigator
    // has let go of it. The replace and reset helpers add to the same list.
    template <class S>
    void Push() {
        held.push_back(stack->Push<S>(Decorator<S>()));
    }
    template <class S>
    void Replace() {
        held.push_back(stack->ReplaceWith<S>(Decorator<S>()));
    }
    template <class S>
    void Reset() {
        held.push_back(stack->ResetTo<S>(Decorator<S>()));
    }
    // References are kept in arrival order, so queued[1] is the second screen enqueued.
    template <class S>
    void Enqueue() {
        queued.push_back(queue->Enqueue<S>(Decorator<S>()));
    }

    // "A.OnAppear" -> "A'.OnAppear", "event:A" -> "event:A'".
    static std::string Decorated(std::string entry) {
        // An rfind limited to position 0 is a prefix test. The letter sits at index 6 after
        // "event:" and at index 0 otherwise.
        const auto letter = entry.rfind("event:", 0) == 0 ? 6 : 0;
        // "event:none" has 'n' at index 6, outside A to C, and stays as it is. The size check
        // comes first so that a bare "event:" is not indexed past its text.
        if (entry.size() > static_cast<std::size_t>(letter) && entry[letter] >= 'A' && entry[letter] <= 'C')
            entry.insert(static_cast<std::size_t>(letter) + 1, "'");
        return entry;
    }

    // Turns a row's list into what the current kind should log, keeping the order. For Decorated,
    // {"B.OnBecameInactive", "B.released", "A.OnBecameActive"} becomes {"B'.OnBecameInactive",
    // "A'.OnBecameActive"}.
    std::vector<std::string> Expected(const std::vector<std::string>& entries) const {
        std::vector<std::string> expected;
        for (const auto& entry : entries) {
            // Only pooled screens report their release; the others are destroyed at the end of the frame.
            if (kind() != Kind::Poolable && entry.ends_with(".released")) continue;
            expected.push_back(kind() == Kind::Decorated ? Decorated(entry) : entry);
        }
        return expected;
    }

    std::shared_ptr<StackNavigator> stack;
    std::shared_ptr<QueueNavigator> queue;
    std::vector<Engine::Ref<StackScreen>> held;
    std::vector<Engine::Ref<QueueScreen>> queued;

  private:
    // A type other than the A and B screens falls through to 'C', so a fourth screen type would
    // need its own branch here.
    template <class S>
    static char LetterOf() {
        if constexpr (std::is_same_v<S, StackA> || std::is_same_v<S, QueueA>) return 'A';
        if constexpr (std::is_same_v<S, StackB> || std::is_same_v<S, QueueB>) return 'B';
        return 'C';
    }
};

// Where a row's two lists differ, the deferred one shows which calls overlap: a replacement raises
// its event and OnAppear before the old screen's OnBecameInactive, and the release comes last. The
// names become part of the test names, so they must be unique and contain only letters, digits and
// underscores.
const LifecycleCase kCases[] = {
    {"PushOntoEmpty",
     [](Lifecycle&) {},
     [](Lifecycle& f) { f.Push<StackA>(); },
     {"event:A", "A.OnAppear", "A.OnBecameActive"},
     {"event:A", "A.OnAppear", "A.OnBecameActive"}},
    {"PushCoversTop",
     [](Lifecycle& f) { f.Push<StackA>(); },
     [](Lifecycle& f) { f.Push<StackB>(); },
     {"event:B", "B.OnAppear", "A.OnBecameInactive", "B.OnBecameActive"},
     {"event:B", "B.OnAppear", "A.OnBecameInactive", "B.OnBecameActive"}},
    {"PopRevealsTheScreenBelow",
     [](Lifecycle& f) {
         f.Push<StackA>();
         f.Push<StackB>();
     },
     [](Lifecycle& f) { f.stack->Pop(); },
     {"event:A", "B.OnDisappear", "B.OnBecameInactive", "B.released", "A.OnBecameActive"},
     {"event:A", "B.OnDisappear", "B.OnBecameInactive", "B.released", "A.OnBecameActive"}},
    {"PopOfTheLastScreen",
     [](Lifecycle& f) { f.Push<StackA>(); },
     [](Lifecycle& f) { f.stack->Back(); },
     {"event:none", "A.OnDisappear", "A.OnBecameInactive", "A.released"},
     {"event:none", "A.OnDisappear", "A.OnBecameInactive", "A.released"}},
    {"ReplaceLeavesTheScreenBelowAlone",
     [](Lifecycle& f) {
         // A lies under B to show that it is left alone: if the replacement uncovered it on the
         // way, "A.OnBecameActive" would turn up in the log.
         f.Push<StackA>();
         f.Push<StackB>();
     },
     [](Lifecycle& f) { f.Replace<StackC>(); },
     {"B.OnDisappear", "B.OnBecameInactive", "B.released", "event:C", "C.OnAppear", "C.OnBecameActive"},
     {"B.OnDisappear", "event:C", "C.OnAppear", "B.OnBecameInactive", "C.OnBecameActive", "B.released"}},
    {"ResetDeactivatesTopFirstWithoutDisappearing",
     [](Lifecycle& f) {
         // Two screens are needed to make the order visible: B, on top, goes inactive before A,
         // and neither logs OnDisappear.
         f.Push<StackA>();
         f.Push<StackB>();
     },
     [](Lifecycle& f) { f.Reset<StackC>(); },
     {"B.OnBecameInactive", "B.released", "A.OnBecameInactive", "A.released", "event:C", "C.OnAppear",
      "C.OnBecameActive"},
     {"B.OnBecameInactive", "A.OnBecameInactive", "event:C", "C.OnAppear", "B.released", "A.released",
      "C.OnBecameActive"}},
    {"EnqueueOntoEmpty",
     [](Lifecycle&) {},
     [](Lifecycle& f) { f.Enqueue<QueueA>(); },
     {"event:A", "A.OnAppear", "A.OnBecameActive"},
     {"event:A", "A.OnAppear", "A.OnBecameActive"}},
    {"EnqueueBehindTheHeadWaitsSilently",
     [](Lifecycle& f) { f.Enqueue<QueueA>(); },
     [](Lifecycle& f) { f.Enqueue<QueueB>(); },
     {},
     {}},
    {"DequeueShowsTheNextAtOnce",
     [](Lifecycle& f) {
         f.Enqueue<QueueA>();
         f.Enqueue<QueueB>();
     },
     [](Lifecycle& f) { f.queue->Dequeue(); },
     {"A.OnDisappear", "A.OnBecameInactive", "A.released", "event:B", "B.OnAppear", "B.OnBecameActive"},
     {"A.OnDisappear", "event:B", "B.OnAppear", "A.OnBecameInactive", "B.OnBecameActive", "A.released"}},
    {"DequeueOfTheLastScreen",
     [](Lifecycle& f) { f.Enqueue<QueueA>(); },
     [](Lifecycle& f) { f.queue->Back(); },
     {"A.OnDisappear", "A.OnBecameInactive", "A.released", "event:none"},
     {"A.OnDisappear", "event:none", "A.OnBecameInactive", "A.released"}},
    {"DequeueOfAWaitingInstanceReleasesItQuietly",
     [](Lifecycle& f) {
         // B is still waiting when it is removed, so its release is the whole log, and for kinds
         // that are not pooled the expected log is empty.
         f.Enqueue<QueueA>();
         f.Enqueue<QueueB>();
     },
     [](Lifecycle& f) { f.queue->Dequeue(f.queued[1]); },
     {"B.released"},
     {"B.released"}},
};

TEST_P(Lifecycle, CallsStepsInOrder) {
    const auto& [testCase, kind, deferred] = GetParam();
    testCase.arrange(*this);
    // Drops what arrange logged. The mode is set after arrange, so the starting state is built
    // before the chosen mode applies.
    recorder->log.clear();
    recorder->deferred = deferred;

    testCase.act(*this);
    recorder->Drain();

    EXPECT_THAT(recorder->log, ElementsAreArray(Expected(deferred ? testCase.deferred : testCase.immediate)));
}

TEST_P(Lifecycle, DestroysWhatItReleasesUnlessPooled) {
    const auto& [testCase, kind, deferred] = GetParam();
    testCase.arrange(*this);
    recorder->deferred = deferred;
    testCase.act(*this);
    recorder->Drain();
    loop.RunFrame();

    // Releases are counted from the row, not from the log, because screens that are not pooled do
    // not log them.
    int released = 0;
    for (const auto& entry : testCase.immediate)
        if (entry.ends_with(".released")) ++released;
    int destroyed = 0, deactivated = 0;
    // A destroyed screen must be tested first, since a dead reference cannot be asked for its game
    // object.
    auto count = [&](const auto& screens) {
        for (const auto& screen : screens) {
            if (!screen.IsAlive())
                ++destroyed;
            else if (!screen->GameObject().ActiveSelf())
                ++deactivated;
        }
    };
    count(held);
    count(queued);
    // Screens waiting in the queue are inactive without having been released.
    const int waiting = std::max(0, queue->QueueSize() - 1);
    // After the reset row two screens were released and none waits: pooled screens give 0
    // destroyed and 2 deactivated, others 2 and 0. PushCoversTop expects 0 for both, so a covered
    // stack screen has to stay active.
    if (kind == Kind::Poolable) {
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(deactivated, released + waiting);
    } else {
        EXPECT_EQ(destroyed, released);
        EXPECT_EQ(deactivated, waiting);
    }
}

std::string CaseName(const ::testing::TestParamInfo<Lifecycle::ParamType>& info) {
    const auto& [testCase, kind, deferred] = info.param;
    // Indexed by the enum's value, so the order must match Kind. The first combination is named
    // "PushOntoEmpty_Plain_AtOnce".
    static const char* kinds[] = {"Plain", "Poolable", "Decorated"};
    return std::string(testCase.name) + "_" + kinds[static_cast<int>(kind)] +
           (deferred ? "_Deferred" : "_AtOnce");
}

// Eleven rows, three kinds and two modes make 66 runs of each test.
INSTANTIATE_TEST_SUITE_P(Navigators, Lifecycle,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Kind::Plain, Kind::Poolable, Kind::Decorated),
                                            ::testing::Bool()),
                         CaseName);

}  // namespace
}  // namespace NavigationTest
