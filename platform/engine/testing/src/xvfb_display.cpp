/*
 * Runs an Xvfb process for the life of an object and learns over a pipe which display it took.
 * Start finds, spawns and waits, and builds the object only once the number is known; on a failure
 * after the spawn it stops the process itself. DISPLAY belongs to the whole process, so
 * overlapping objects must be destroyed in reverse order to restore it properly.
 */
#include "engine/testing/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace Engine::Testing {

namespace {

std::optional<std::filesystem::path> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH entry means the current folder, as in a shell.
        auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    // Waiting reaps the child so that no zombie stays behind; it blocks until the process has
    // ended.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

std::unique_ptr<XvfbDisplay> XvfbDisplay::Start() {
    const auto xvfb = FindOnPath("Xvfb");
    if (!xvfb) return nullptr;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("Xvfb: no pipe");
    // Xvfb writes the display number it chose to the descriptor -displayfd names.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's own descriptors close on exec, but the copy on 3 does not, so Xvfb inherits just
    // the end it writes to.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{xvfb->string(), "-displayfd", "3",  "-screen", "0",
                                  "1080x1920x24", "-nolisten",  "tcp"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        throw std::runtime_error("Xvfb could not be started");
    }

    // Xvfb comes up within a second or two; the bound only keeps a broken one from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string number;
    // The number can arrive in pieces, so only the newline ends it: "9" and then "9\n" make
    // display :99.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        char buffer[32];
        ssize_t got = 0;
        // The check for time left comes first because a negative timeout would make poll wait
        // forever. If Xvfb dies, read returns 0 at once, as the parent has closed its own write
        // end.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            (got = ::read(fds[0], buffer, sizeof buffer)) <= 0) {
            ::close(fds[0]);
            Stop(pid);
            throw std::runtime_error("Xvfb did not report its display");
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    number.pop_back();
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<XvfbDisplay>(new XvfbDisplay(pid, ":" + number));
}

XvfbDisplay::XvfbDisplay(pid_t pid, std::string name) : _pid(pid), _name(std::move(name)) {
    // Stays empty when DISPLAY was unset, so the destructor can tell unsetting it from restoring a
    // value.
    if (const char* previous = std::getenv("DISPLAY")) _previous = previous;
    ::setenv("DISPLAY", _name.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (_previous)
        ::setenv("DISPLAY", _previous->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    Stop(_pid);
}

}  // namespace Engine::Testing
