/*
 * Keeps a queue of speech files, oldest first, holding each through a weak pointer so that the
 * queue does not itself keep a file alive. Each Add drops entries whose holders are gone, deletes
 * the oldest files beyond the limit, then sweeps the new file's folder for numbered copies the
 * queue does not know.
 */
#include "kept_speech_files.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace Services::TextSpeech {
namespace {

// The names the copies get: the request's number, "_", the plugin's own name.
bool IsNumberedCopy(const std::filesystem::path& path) {
    // "12_talk.wav" matches; "_talk.wav" and "a1_talk.wav" do not, so the sweep leaves them alone.
    auto name = path.filename().string();
    auto underscore = name.find('_');
    return path.extension() == ".wav" && underscore != std::string::npos && underscore > 0 &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(underscore),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

KeptSpeechFiles& KeptSpeechFiles::Shared() {
    static KeptSpeechFiles files;
    return files;
}

void KeptSpeechFiles::Add(const std::shared_ptr<const SynthesizedSpeech>& file, std::size_t maxKept) {
    // Dead entries go first, or they would use up places and push out files still held.
    std::erase_if(_entries, [](const Entry& entry) { return entry.holder.expired(); });
    _entries.push_back({file, file->Path()});
    std::error_code ignored;
    // A limit of 0 counts as 1, so the file just added survives.
    while (_entries.size() > std::max<std::size_t>(maxKept, 1)) {
        std::filesystem::remove(_entries.front().path, ignored);
        _entries.pop_front();
    }
    auto held = [this](const std::filesystem::path& path) {
        return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.path == path; });
    };
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file->Path().parent_path(), error)) {
        if (item.is_regular_file(ignored) && IsNumberedCopy(item.path()) && !held(item.path()))
            std::filesystem::remove(item.path(), ignored);
    }
}

}  // namespace Services::TextSpeech
