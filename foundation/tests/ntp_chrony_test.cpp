// The time service against a real NTP server: a chronyd of its own on a loopback port, serving
// its local clock, started and stopped by the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/net/udp_client.h"
#include "foundation/services/ntp/ntp_packet.h"
#include "foundation/services/ntp/ntp_service.h"
#include "ntp_test_support.h"
#include "testing_peers/loopback_ports.h"
#include "testing_peers/run_until_settled.h"

using namespace Services::Ntp;
using Engine::Testing::AwaitResult;
using Services::Ntp::Testing::FakeRemoteConfig;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The three fixed folders come first because the PATH of an ordinary user often lacks the sbin
// folders where daemons live. The first executable match wins, and nullopt makes the test skip
// itself.
std::optional<fs::path> FindChronyd() {
    std::vector<fs::path> places = {"/usr/sbin", "/sbin", "/usr/local/sbin"};
    // getenv gives null when PATH is not set, and a string stream must not be built from null.
    if (const char* path = std::getenv("PATH")) {
        std::stringstream list(path);
        for (std::string entry; std::getline(list, entry, ':');)
            if (!entry.empty()) places.emplace_back(entry);
    }
    for (const auto& place : places) {
        fs::path candidate = place / "chronyd";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A chronyd in the foreground (-d) that leaves the system clock alone (-x), with its files in a
// temporary folder. Stopped and reaped on destruction, killed if it does not stop in time.
class Chronyd {
  public:
    Chronyd(const fs::path& program, std::uint16_t port) {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mooble-chrony-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        fs::path config = _folder / "chrony.conf";
        // The stream is a temporary that closes at the end of this statement, so the whole
        // configuration is on disk before the child starts to read it. The pid and drift files go
        // to the test's own folder, which keeps them apart from those of a chronyd the machine may
        // already run.
        std::ofstream(config) << "port " << port << "\n"
                              << "bindaddress 127.0.0.1\n"
                              << "allow 127.0.0.1\n"
                              << "local stratum 8\n"
                              << "cmdport 0\n"
                              << "pidfile " << (_folder / "chronyd.pid").string() << "\n"
                              << "driftfile " << (_folder / "chrony.drift").string() << "\n";
        _logPath = _folder / "chronyd.log";

        std::vector<std::string> args = {program.string(), "-d", "-x", "-f", config.string(), "-L", "0"};
        if (::geteuid() == 0) args.insert(args.end(), {"-u", "root"});  // keeps its files writable
        // execv wants an array of char pointers that ends with null. The pointers lead into the
        // strings of args, so args must be complete before the loop and must not grow after it.
        // Building the array before the fork leaves the child nothing to allocate.
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        // The child dies with the test process, so no chronyd outlives a crashed test.
        int log = ::open(_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Both descriptors close by themselves on exec, while the copies that dup2 makes do not
        // inherit that flag. The daemon therefore keeps only its three standard streams out of
        // these.
        int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        pid_t parent = ::getpid();
        _pid = ::fork();
        if (_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The parent may have died between the fork and the prctl call, and then no death
            // signal would ever come. The child would by then have a different parent, so it
            // compares with the pid taken before the fork and leaves.
            if (::getppid() != parent) ::_exit(127);
            ::dup2(null, STDIN_FILENO);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(log);
        ::close(null);
        if (_pid < 0) throw std::runtime_error("chronyd could not be started");
    }

    // The daemon is stopped first, since it could still write into the folder while it is being
    // removed. The error code takes up a failed removal, because an exception leaving a destructor
    // would end the test process.
    ~Chronyd() {
        Stop();
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    // More than a query: waitpid with WNOHANG returns 0 while the child lives, and its pid once it
    // has ended, which also reaps it. The pid is then set to -1, so that no later call signals a
    // number the system may have given to another process.
    bool Running() {
        if (_pid <= 0) return false;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) _pid = -1;
        return _pid > 0;
    }

    // May be called again after the daemon has ended: the test stops it, then the destructor calls
    // this once more and returns at the first line.
    void Stop() {
        if (!Running()) return;
        ::kill(_pid, SIGTERM);
        // A safety net only: chronyd ends at once on SIGTERM.
        std::mutex mutex;
        // This thread blocks in waitpid, so a second thread has to watch the time. It sleeps until
        // it is told of the reaping, and sends SIGKILL if five seconds pass without that, which
        // lets waitpid return.
        std::condition_variable reapedSignal;
        bool reaped = false;
        pid_t pid = _pid;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!reapedSignal.wait_for(lock, 5s, [&] { return reaped; })) ::kill(pid, SIGKILL);
        });
        ::waitpid(pid, nullptr, 0);
        {
            // The flag is set under the lock so that the watchdog cannot miss the change between
            // testing it and going to sleep. If the child ends before the watchdog waits at all,
            // the flag alone lets it pass.
            std::lock_guard lock(mutex);
            reaped = true;
        }
        reapedSignal.notify_all();
        // The watchdog uses the mutex, the condition and the flag by reference, so it must have
        // ended before they leave scope.
        watchdog.join();
        _pid = -1;
    }

    std::string Log() const {
        std::ifstream file(_logPath);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

  private:
    fs::path _folder;
    fs::path _logPath;
    pid_t _pid = -1;
};

// One raw query; true when a usable reply came back.
Async::Task<bool> Answers(std::uint16_t port) {
    // A refused connection, a timeout and an unusable reply arrive here as exceptions and count
    // alike as no answer yet, so the caller can simply ask again.
    try {
        Engine::Net::UdpClient client;
        co_await client.Connect("127.0.0.1", port);
        client.Send(MakeNtpRequest());
        auto reply = co_await client.Receive(500ms);
        // The time itself is dropped. The call is made because it throws on a reply that the
        // service could not use either.
        ReadTransmitTime(reply);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

TEST(NtpServiceAgainstChronyd, AnswersWithinSecondsOfTheSystemClock) {
    auto program = FindChronyd();
    if (!program) GTEST_SKIP() << "chronyd is not installed (Debian package chrony)";

    Engine::Application::Reset();
    Engine::Testing::VirtualLoop loop;
    std::uint16_t port = Engine::Testing::UnusedUdpPort();
    Chronyd chronyd(*program, port);

    // chronyd binds its port shortly after it starts; until then queries are refused.
    bool ready = false;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    // Asking whether the daemon still runs ends the wait early when it exits at once, for example
    // over a setting it rejects, instead of using up the fifteen seconds.
    while (!ready && chronyd.Running() && std::chrono::steady_clock::now() < deadline)
        ready = AwaitResult(loop, Answers(port));
    ASSERT_TRUE(ready) << "chronyd did not answer; its log:\n" << chronyd.Log();

    // The capture starts after the polling, so the check for errors below covers the service's own
    // bootstrap and not the attempts made while chronyd was starting.
    Engine::LogCapture log;
    auto settings = std::make_shared<NtpSettings>();
    settings->NtpServer = "127.0.0.1";
    settings->NtpPort = port;
    auto service = std::make_shared<NtpService>(std::make_shared<FakeRemoteConfig>(), settings);
    AwaitResult(loop, service->Bootstrap());
    EXPECT_TRUE(log.Messages(Engine::LogType::Error).empty());

    System::DateTime answer = AwaitResult(loop, service->GetNtpTime());
    System::DateTime device = System::DateTime::Now();
    EXPECT_EQ(answer.Kind(), System::DateTimeKind::Local);
    // chronyd serves this machine's own clock, so both times have the same source. The two checks
    // bound the difference on either side, since a single one would accept an answer that is hours
    // off in the other direction.
    EXPECT_LT((answer - device).TotalSeconds(), 5.0);
    EXPECT_GT((answer - device).TotalSeconds(), -5.0);

    service->Dispose();
    chronyd.Stop();
    EXPECT_FALSE(chronyd.Running());
    Engine::Application::Reset();
}

}  // namespace
