/*
 * Formats a chat request as a plain text report: a header with version, platform and ids, then the
 * conversation with its last entry first. Blocks turns the context into text pieces and cuts them
 * to the limit, and GetFormattedReport joins them under the header.
 */
#include "assistant_screen/chat/assistant_report.h"

#include <utility>

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {
constexpr char kSeparator[] = "---\n";
}

AssistantReport::AssistantReport(std::string version, std::string platform, std::string idfa,
                                 std::string idfq, const Services::TextSpeech::ApiRequestBody& requestBody,
                                 int limit)
    : version(std::move(version)),
      platform(std::move(platform)),
      idfa(std::move(idfa)),
      idfq(std::move(idfq)),
      requestBody(requestBody),
      limit(limit) {}

std::string AssistantReport::FormatHeader(const std::string& version, const std::string& platform,
                                          const std::string& idfa, const std::string& idfq) {
    std::string header = "version: " + version + NL + "platform: " + platform;
    if (!idfa.empty()) header += NL + ("idfa: " + idfa);
    if (!idfq.empty()) header += NL + ("idfq: " + idfq);
    return header;
}

std::vector<std::string> AssistantReport::Blocks() const {
    std::vector<std::string> blocks;
    const auto& context = requestBody.context;
    // Walks backwards, so the limit below cuts off the start of the context. Entries with other
    // roles add nothing.
    for (auto entry = context.rbegin(); entry != context.rend(); ++entry) {
        const std::string content = entry->content.value_or("");
        if (entry->role == "user") {
            blocks.push_back("User" + (NL + content));
        } else if (entry->role == "assistant") {
            blocks.emplace_back(kSeparator);
            std::string block = "Mooble" + (NL + content) + NL + "Suggestions: " + NL;
            for (const auto& suggestion : entry->suggestions)
                block += "\xE2\x97\x8B " + suggestion.Emoji + " " + suggestion.Content + NL;
            blocks.push_back(std::move(block));
        }
    }
    // The limit counts blocks, not messages, and an assistant entry makes two. For user A,
    // assistant B, user C the blocks are C, separator, B, A, so a limit of 3 drops A. Zero or less
    // keeps none; a negative value cast to size_t would keep them all.
    const std::size_t kept =
        limit > 0 ? std::min<std::size_t>(blocks.size(), static_cast<std::size_t>(limit)) : 0;
    blocks.resize(kept);
    // A limit of 2 in that case ends on the separator with no answer after it, so its text is
    // blanked.
    if (!blocks.empty() && blocks.back() == kSeparator) blocks.back().clear();
    return blocks;
}

std::string AssistantReport::GetFormattedReport() const {
    std::string report = FormatHeader(version, platform, idfa, idfq);
    const auto blocks = Blocks();
    // The first block starts on a line of its own, not glued to the header's last line.
    for (const auto& block : blocks) report += NL + block;
    return report;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
