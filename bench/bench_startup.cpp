// The headless program from its process start to the pet's main state against the local stand-ins:
// the time beyond the one-second wait the start-up begins with, and the peak resident memory.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "stand_ins/stand_in_server.h"
#include "testing_peers/sntp_responder.h"

// Measures cold starts of the app by spawning its binary as a child process and reading its output
// through a pipe. The benchmark first brings up the local backend and time responder, then writes
// a settings file with their ports, which all runs share. Each iteration hands StartOnce an unused
// data folder and reports the seconds it returns as the iteration's time, while the counters
// gather the time past the first second and the highest memory peak.
extern char** environ;

namespace {

struct Run {
    double mainStateSeconds = 0;  // from the spawn to the line that announces the main state
    double peakResidentMegabytes = 0;
};

// Throws unless the child printed the marker and exited with status 0, so a failed start can't
// pass as a fast one.
Run StartOnce(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto spawned = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the read below would never see end of
    // file after the child exits.
    close(out[1]);
    if (failed != 0) throw std::runtime_error("could not start " + args[0]);

    Run run;
    std::string output;
    char buffer[4096];
    // The 30 seconds limit each silence between outputs, not the whole run.
    for (pollfd fd{out[0], POLLIN, 0}; poll(&fd, 1, 30'000) > 0;) {
        const ssize_t read = ::read(out[0], buffer, sizeof buffer);
        if (read <= 0) break;
        output.append(buffer, static_cast<std::size_t>(read));
        // Searches all the output so far, since the marker may be split between two reads. Zero
        // means not seen yet, so only the first sighting sets the time.
        if (run.mainStateSeconds == 0 && output.find("main state applied") != std::string::npos)
            run.mainStateSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and gives the usage of this child alone, so an earlier run's peak
    // can't leak in.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.mainStateSeconds == 0)
        throw std::runtime_error("the app did not reach its main state:\n" + output);
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.
    run.peakResidentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

void BM_StartUpToMainState(benchmark::State& state) {
    StorageTesting::TempDir folder;
    StandIns::StandInServer backend(folder.Path() / "stand-ins", 0);
    Engine::Testing::SntpResponder ntp;
    const auto config = folder.Path() / "config";
    std::filesystem::create_directories(config);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first spawn.
    std::ofstream(config / "settings.json")
        << R"({"backendUrl": "http://127.0.0.1:)" << backend.Port() << StandIns::UserBackendBasePath
        << R"(", "ntpPort": ")" << ntp.Port() << R"("})";
    double beyond = 0, peak = 0;
    int runs = 0;
    for (auto _ : state) {
        // A first launch each time: a fresh data folder.
        const auto data = folder.Path() / ("data-" + std::to_string(runs));
        const Run run = StartOnce({MOOBLE_BINARY, "--headless", "--exit-after-start", "--data-dir",
                                   data.string(), "--config-dir", config.string()});
        state.SetIterationTime(run.mainStateSeconds);
        // A run of 1.25 s adds 0.25, which alone would show as 250 ms.
        beyond += run.mainStateSeconds - 1.0;
        peak = std::max(peak, run.peakResidentMegabytes);
        ++runs;
    }
    state.counters["beyond_first_second_ms"] = 1000.0 * beyond / runs;
    state.counters["peak_rss_MB"] = peak;
}
// Manual time leaves the child's shutdown and the folder set-up out of the result.
BENCHMARK(BM_StartUpToMainState)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
