/*
 * Reads settings from a JSON file and serves them as text, whole numbers or booleans. Load reads
 * the file under a size limit, Parse lays its top-level entries over the built-in defaults, and
 * the getters convert the stored text on each call. A missing file gives the plain defaults, while
 * an unreadable or malformed one throws a SettingsException that names the file.
 */
#include "engine/storage/app_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Engine {

namespace {
constexpr std::string_view kTag = "[Settings] ";

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& error) {
    throw SettingsException("settings file " + file.string() + " " + error);
}

// Reads errno, so call it straight after the call that failed, before anything else can change it.
[[noreturn]] void FailWithErrno(const std::filesystem::path& file, const char* what) {
    Fail(file, std::string(what) + ": " + std::strerror(errno));
}

// Only a regular file, and at most the size limit of it: opening does not wait (a FIFO with no
// writer would block the start for good), and what is opened is checked before it is read.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a normal state, not an error: Load answers it with the defaults.
        if (errno == ENOENT) return std::nullopt;
        FailWithErrno(file, "cannot be opened");
    }
    // Closes the descriptor on every way out, including the throws from Fail.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) FailWithErrno(file, "cannot be examined");
    if (!S_ISREG(info.st_mode)) Fail(file, S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file");
    const std::string tooLarge = "is larger than " + std::to_string(AppSettings::kMaxFileBytes) + " bytes";
    // Spares reading a file already known to be too large; the check in the loop catches one that
    // grows meanwhile.
    if (static_cast<std::uintmax_t>(info.st_size) > AppSettings::kMaxFileBytes) Fail(file, tooLarge);
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) FailWithErrno(file, "cannot be read");
        if (count == 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > AppSettings::kMaxFileBytes) Fail(file, tooLarge);
    }
}

// The parser's own words, without its error code and without the text it last read, which may
// be part of a key.
std::string ParseErrorText(const nlohmann::json::parse_error& error) {
    std::string text = error.what();
    // Cuts a prefix such as "[json.exception.parse_error.101] " up to and including the first "]
    // ".
    if (auto close = text.find("] "); text.starts_with("[json.exception.") && close != std::string::npos)
        text.erase(0, close + 2);
    if (auto lastRead = text.find("; last read:"); lastRead != std::string::npos) text.erase(lastRead);
    return text;
}
}  // namespace

AppSettings::AppSettings() : _values(Defaults()) {}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadSettingsFile(file);
    if (!text) return AppSettings();
    return Parse(*text, file);
}

AppSettings AppSettings::Parse(std::string_view text, const std::filesystem::path& file) {
    // Repeated here because a caller can pass text that did not come through ReadSettingsFile.
    if (text.size() > kMaxFileBytes) Fail(file, "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        Fail(file, "is not valid JSON: " + ParseErrorText(error));
    } catch (const nlohmann::json::exception&) {
        // A number beyond a double's range; its text is not repeated, it may be part of a key.
        Fail(file, "is not valid JSON: a number is out of range");
    }
    if (!document.is_object()) Fail(file, "is not a JSON object");
    // Starts from the defaults, so a key the file leaves out keeps its built-in value.
    AppSettings settings;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            settings.Set(key, value.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            // The JSON text is stored: 8123 becomes "8123" and true becomes "true", the forms that
            // GetInt and GetBool read back.
            settings.Set(key, value.dump());
        } else {
            // Reached for null, arrays and objects. The message names the key but leaves out the
            // value.
            Debug::LogWarning(std::string(kTag) + "\"" + key + "\" in " + file.string() +
                              " is not a text, number or boolean; it is ignored");
        }
    }
    return settings;
}

const std::string& AppSettings::GetString(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) throw System::KeyNotFoundException("no setting \"" + std::string(key) + "\"");
    return it->second;
}

int AppSettings::GetInt(std::string_view key) const {
    const std::string& text = GetString(key);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" yields 12 with `end`
    // short of the text's end, and is refused here. A leading space or plus sign, or a number
    // beyond int, shows up in `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw System::FormatException("setting \"" + std::string(key) + "\" is not a whole number");
    return value;
}

// Only the exact lowercase words count; "True" or "1" throws.
bool AppSettings::GetBool(std::string_view key) const {
    const std::string& text = GetString(key);
    if (text == "true") return true;
    if (text == "false") return false;
    throw System::FormatException("setting \"" + std::string(key) + "\" is not true or false");
}

}  // namespace Engine
