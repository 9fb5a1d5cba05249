// A process killed in the middle of its writes leaves every key at a value it wrote, whole, and
// keeps every write that had returned.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"

namespace {

constexpr int kRounds = 30;
constexpr int kKeyCount = 6;
constexpr std::int64_t kRoundStride = 1'000'000;

std::string StringKey(int slot) {
    return "KILL/text@" + std::to_string(slot) + "=v.1";
}
std::string IntKey(int slot) {
    return "KILL/count@" + std::to_string(slot) + "=v.1";
}

// A value spanning a varying number of database pages whose every byte follows from its header.
// Cheap to make, so the writer spends its time inside the store.
std::string ValueFor(int round, int iteration) {
    static const std::string alphabet = [] {
        std::string text;
        for (int j = 0; j < 48'026; ++j) text += static_cast<char>('a' + j % 26);
        return text;
    }();
    std::size_t length = static_cast<std::size_t>(iteration * 7919 + round * 104729) % 48'000 + 1;
    std::size_t offset = static_cast<std::size_t>(round * 31 + iteration * 17) % 26;
    return "r=" + std::to_string(round) + " i=" + std::to_string(iteration) + "|" +
           alphabet.substr(offset, length) + "|end";
}

struct Stamp {
    int round = -1;
    int iteration = -1;
    auto operator<=>(const Stamp&) const = default;
};

// The stamp of a value that ValueFor wrote, or none when the text is anything else.
std::optional<Stamp> StampOf(const std::string& value) {
    Stamp stamp;
    if (std::sscanf(value.c_str(), "r=%d i=%d|", &stamp.round, &stamp.iteration) != 2) return std::nullopt;
    if (ValueFor(stamp.round, stamp.iteration) != value) return std::nullopt;
    return stamp;
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, int progressFd) {
    try {
        Engine::Preferences prefs(file);
        for (int i = 0;; ++i) {
            int slot = i % kKeyCount;
            prefs.SetString(StringKey(slot), ValueFor(round, i));
            prefs.SetInt(IntKey(slot), static_cast<int>(round * kRoundStride + i));
            if (::write(progressFd, &i, sizeof i) != sizeof i) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

class Child {
  public:
    explicit Child(pid_t pid) : _pid(pid) {}
    ~Child() { Kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // SIGKILLs the child and reaps it; returns its wait status.
    int Kill() {
        int status = 0;
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
            _pid = -1;
        }
        return status;
    }

  private:
    pid_t _pid;
};

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PreferencesKill, EveryKeyStaysWholeAcrossKilledWriters) {
    StorageTesting::TempDir dir;
    const auto file = dir / "preferences.db";
    std::array<Stamp, kKeyCount> confirmed{};  // the last write of each key that had returned

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        ::close(fds[1]);
        Child child(pid);

        // Kill after a varying number of completed writes, while the next ones are under way.
        const int wanted = 1 + (round * 37) % 50;
        for (int seen = 0; seen < wanted; ++seen) {
            int iteration = -1;
            ASSERT_EQ(::read(fds[0], &iteration, sizeof iteration), static_cast<ssize_t>(sizeof iteration))
                << "writer stopped early in round " << round;
            confirmed[static_cast<std::size_t>(iteration % kKeyCount)] = Stamp{round, iteration};
        }
        // Yielding a varying number of times spreads the kill over the phases of the next write;
        // the checks hold wherever it lands.
        for (int spin = (round * 397) % 3000; spin > 0; --spin) ::sched_yield();
        int status = child.Kill();
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer failed in round " << round;

        Engine::Preferences prefs(file);
        for (int slot = 0; slot < kKeyCount; ++slot) {
            const Stamp& last = confirmed[static_cast<std::size_t>(slot)];
            std::string text = prefs.GetString(StringKey(slot), "absent");
            if (last.round < 0) {
                if (text == "absent") continue;
            }
            auto stamp = StampOf(text);
            ASSERT_TRUE(stamp) << "round " << round << " key " << slot << ": torn or foreign value \""
                               << text.substr(0, 24) << "\" of " << text.size() << " bytes";
            EXPECT_EQ(stamp->iteration % kKeyCount, slot);
            EXPECT_GE(*stamp, last) << "round " << round << " key " << slot << ": a returned write was lost";
            EXPECT_LE(stamp->round, round);

            int count = prefs.GetInt(IntKey(slot), -1);
            if (count == -1 && last.round < 0) continue;
            Stamp countStamp{static_cast<int>(count / kRoundStride), static_cast<int>(count % kRoundStride)};
            EXPECT_EQ(countStamp.iteration % kKeyCount, slot);
            EXPECT_GE(countStamp, last);
            // The count of an iteration is written after its text.
            EXPECT_LE(countStamp, *stamp);
        }
        ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
    }
}

}  // namespace
