/*
 * Renames a file and its companions to a timestamped name in the same folder, then deletes the
 * oldest such copies beyond a limit. AsideName writes the name and StampOf reads it back, so a
 * change to the format must be made in both or old copies are no longer found. The limit is
 * applied after the move has succeeded.
 */
#include "engine/storage/move_aside.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/storage/storage_exception.h"
#include "engine/wall_clock.h"

namespace Engine::Storage {

namespace {
// Eight digits, T, nine digits and Z: 8 + 1 + 9 + 1 = 19.
constexpr std::size_t kStampLength = 19;  // yyyyMMddTHHmmssfffZ
// Enough for every copy that can be made in one millisecond.
constexpr int kMaxAttempts = 1000;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The (stamp, attempt) of one of our aside names for `name`, or none.
std::optional<std::pair<std::string, int>> StampOf(std::string_view candidate, std::string_view name) {
    // The shortest valid name is name, dot, stamp and suffix; this keeps the indexing and substr
    // calls below in range.
    if (candidate.size() < name.size() + 1 + kStampLength + kAsideSuffix.size()) return std::nullopt;
    if (!candidate.starts_with(name) || candidate[name.size()] != '.' || !candidate.ends_with(kAsideSuffix))
        return std::nullopt;
    std::string_view middle =
        candidate.substr(name.size() + 1, candidate.size() - name.size() - 1 - kAsideSuffix.size());
    std::string_view stamp = middle.substr(0, kStampLength);
    if (stamp.size() != kStampLength || !AllDigits(stamp.substr(0, 8)) || stamp[8] != 'T' ||
        !AllDigits(stamp.substr(9, 9)) || stamp[18] != 'Z')
        return std::nullopt;
    std::string_view rest = middle.substr(kStampLength);
    // AsideName writes a number from the second attempt on, so none means attempt 1.
    if (rest.empty()) return std::pair{std::string(stamp), 1};
    // The size includes the hyphen, so at most four digits pass: "-1000" fits kMaxAttempts, and
    // stoi cannot overflow.
    if (rest.front() != '-' || !AllDigits(rest.substr(1)) || rest.size() > 5) return std::nullopt;
    return std::pair{std::string(stamp), std::stoi(std::string(rest.substr(1)))};
}

// Extends the last name itself, where operator/ would add a new path component.
std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

void RemoveOldest(const std::filesystem::path& file, std::initializer_list<std::string_view> companions,
                  std::size_t keep) {
    const std::string name = file.filename().string();
    std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        if (auto stamp = StampOf(entry.path().filename().string(), name))
            copies.emplace_back(std::move(*stamp), entry.path());
    }
    // When the listing failed, nothing is deleted on the strength of a partial list.
    if (ec || copies.size() <= keep) return;
    // Oldest first: the fixed-width stamp sorts as text in time order, and the attempt compares as
    // a number, so 2 comes before 10.
    std::sort(copies.begin(), copies.end());
    // Written as i + keep so that nothing is subtracted from an unsigned size. With five copies
    // and keep = 3, copies 0 and 1 go.
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        // Errors are ignored here: a copy that cannot be deleted does not make the finished move
        // fail.
        std::filesystem::remove(copies[i].second, ec);
        for (std::string_view suffix : companions)
            std::filesystem::remove(WithSuffix(copies[i].second, suffix), ec);
    }
}
}  // namespace

// For "a.db" on 2024-01-02 at 03:04:05.006, attempt 2 gives "a.db.20240102T030405006Z-2" followed
// by kAsideSuffix.
std::string AsideName(std::string_view name, const System::DateTime& utc, int attempt) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d%03dZ", utc.Year(), utc.Month(), utc.Day(),
                  utc.Hour(), utc.Minute(), utc.Second(), utc.Millisecond());
    std::string out(name);
    out += '.';
    out += stamp;
    if (attempt > 1) {
        out += '-';
        out += std::to_string(attempt);
    }
    out += kAsideSuffix;
    return out;
}

std::filesystem::path MoveAside(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> companions, std::size_t keep) {
    // Read once, so that the attempts share one stamp and differ only in their number.
    const System::DateTime now = WallClock::UtcNow();
    const std::string name = file.filename().string();
    // A rename would replace an existing file, so the companions' target names must be free too.
    // symlink_status does not follow links, so a dangling link counts as taken, as does a name
    // whose status cannot be read.
    auto taken = [&](const std::filesystem::path& aside) {
        std::error_code ec;
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
            return true;
        return std::any_of(companions.begin(), companions.end(), [&](std::string_view suffix) {
            return std::filesystem::symlink_status(WithSuffix(aside, suffix), ec).type() !=
                   std::filesystem::file_type::not_found;
        });
    };
    std::filesystem::path aside;
    for (int attempt = 1;; ++attempt) {
        if (attempt > kMaxAttempts)
            throw StorageException("cannot move " + file.string() + " aside: no free name is left");
        aside = file.parent_path() / AsideName(name, now, attempt);
        if (!taken(aside)) break;
    }
    // The empty suffix stands for the file itself, which is moved first.
    std::vector<std::string_view> suffixes{""};
    suffixes.insert(suffixes.end(), companions.begin(), companions.end());
    for (std::string_view suffix : suffixes) {
        std::filesystem::path from = WithSuffix(file, suffix);
        std::error_code ec;
        // A companion may be absent and is skipped; if the main file is absent, the rename fails
        // and throws.
        if (!suffix.empty() && !std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) throw StorageException("cannot move " + from.string() + " aside: " + ec.message());
    }
    // The copy just made counts towards `keep`.
    RemoveOldest(file, companions, keep);
    return aside;
}

}  // namespace Engine::Storage
