/*
 * Runs sequences and batches of commands that each stop at a gate, so a test decides when a child
 * goes on and reads the order of events from a shared journal. Opening a gate carries the waiting
 * flow onward within the call, which is why no frames are run. The last test creates a command
 * through a container instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "async/testing/failure_of.h"
#include "di/container.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/utils/commands/command.h"

using namespace Utils::Commands;

namespace {
struct Journal {
    std::vector<std::string> lines;
};

// Records start and end; waits for its gate, then fails or succeeds.
class GatedCommand : public Command {
  public:
    GatedCommand(std::shared_ptr<Journal> journal, std::string name, bool fail)
        : _journal(std::move(journal)), _name(std::move(name)), _fail(fail) {}
    // The coroutine is static and takes a shared pointer, so the suspended flow keeps its command
    // alive even if the caller lets go. This needs a command owned by a shared_ptr, as Make
    // provides.
    Async::Task<> Execute() override {
        return Run(std::static_pointer_cast<GatedCommand>(shared_from_this()));
    }
    void Open() { _gate.TrySetResult(); }

  private:
    static Async::Task<> Run(std::shared_ptr<GatedCommand> self) {
        self->_journal->lines.push_back("start " + self->_name);
        co_await self->_gate.Task();
        // Fails after the gate, so a failing command leaves a start line in the journal but no end
        // line.
        if (self->_fail) throw std::runtime_error(self->_name + " failed");
        self->_journal->lines.push_back("end " + self->_name);
    }
    std::shared_ptr<Journal> _journal;
    std::string _name;
    bool _fail;
    Async::CompletionSource<> _gate;
};

using Async::Testing::FailureOf;

class CommandsTest : public ::testing::Test {
  protected:
    std::shared_ptr<GatedCommand> Make(const std::string& name, bool fail = false) {
        return std::make_shared<GatedCommand>(journal, name, fail);
    }
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};
}  // namespace

TEST_F(CommandsTest, SequenceRunsInTurnAndStopsAtTheFirstFailure) {
    auto a = Make("a"), b = Make("b", true), c = Make("c");
    auto sequence = std::make_shared<CommandsSequence>();
    sequence->Add(a).Add(b).Add(c);
    auto task = sequence->Execute();
    // Only the first child has started; the second waits for it to end.
    EXPECT_EQ(journal->lines, std::vector<std::string>{"start a"});
    // Opening a ends it and starts b in the same call, so b is already waiting when its gate
    // opens. Its failure ends the sequence, and c never starts.
    a->Open();
    b->Open();
    EXPECT_EQ(task.Status(), Async::TaskStatus::Faulted);
    EXPECT_EQ(FailureOf(task), "b failed");
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"start a", "end a", "start b"}));
}

TEST_F(CommandsTest, BatchStartsAllAndFailsAtOnceWhileOthersGoOn) {
    auto a = Make("a"), b = Make("b", true), c = Make("c");
    auto batch = std::make_shared<CommandsBatch>();
    batch->Add(a).Add(b).Add(c);
    auto task = batch->Execute();
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"start a", "start b", "start c"}));
    // The batch faults while a and c still wait at their gates. It does not stop them, so c can
    // write its end line afterwards.
    b->Open();
    EXPECT_EQ(FailureOf(task), "b failed");
    c->Open();
    EXPECT_EQ(journal->lines.back(), "end c");
    a->Open();  // a flow that holds its own gate must be let go
}

TEST_F(CommandsTest, EmptyCompositesCompleteAtOnce) {
    EXPECT_EQ(std::make_shared<CommandsBatch>()->Execute().Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(std::make_shared<CommandsSequence>()->Execute().Status(), Async::TaskStatus::Succeeded);
}

namespace {
struct IGreeting {
    virtual ~IGreeting() = default;
    virtual std::string Text() const = 0;
};
struct Greeting : IGreeting {
    std::string Text() const override { return "hello"; }
};
class SayCommand : public Command {
  public:
    using Inject = Di::Args<IGreeting, std::string>;
    // The arguments follow the order of the Inject list: the greeting comes from the bindings, the
    // string from the extra argument. The string is shared so that the test can read what the
    // command wrote.
    SayCommand(std::shared_ptr<IGreeting> greeting, std::shared_ptr<std::string> out)
        : _greeting(std::move(greeting)), _out(std::move(out)) {}
    Async::Task<> Execute() override {
        *_out = _greeting->Text();
        // The work is done before the task is returned, so the test can take the result without
        // running a frame.
        return Async::CompletedTask();
    }

  private:
    std::shared_ptr<IGreeting> _greeting;
    std::shared_ptr<std::string> _out;
};
}  // namespace

TEST_F(CommandsTest, CreateFillsFromBindingsAndExtraArgumentsWithoutBinding) {
    auto container = Di::Container::Create();
    container->Bind<IGreeting>().To<Greeting>().AsSingle();
    auto out = std::make_shared<std::string>();
    // No string is bound, so it has to be passed here. The command is built on the spot and leaves
    // no binding of its own in the container.
    auto command = Command::Create<SayCommand>(*container, {Di::ExtraArg(out)});
    command->Execute().GetResult();
    EXPECT_EQ(*out, "hello");
    EXPECT_FALSE(container->HasBinding<SayCommand>());
}
