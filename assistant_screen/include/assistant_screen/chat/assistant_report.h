#pragma once
// The text of a reply report: the app's version and platform, the device identifiers when a parent
// agreed to send them, and the latest part of the conversation, newest first, as the body of a
// mail to the support address. Plain text; the mail link encodes it.
#include <string>
#include <vector>

#include "assistant/relay/relay_documents.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantReport {
  public:
    static constexpr char NL = '\n';

    // `idfa` and `idfq` empty leave the identifier lines out; `limit` is the number of text
    // blocks kept (none at 0 or below).
    AssistantReport(std::string version, std::string platform, std::string idfa, std::string idfq,
                    const Services::TextSpeech::ApiRequestBody& requestBody, int limit);

    // The header lines, then the kept blocks, each on lines of their own.
    std::string GetFormattedReport() const;
    // The header lines alone: version and platform, then each identifier that is not empty.
    static std::string FormatHeader(const std::string& version, const std::string& platform,
                                    const std::string& idfa = {}, const std::string& idfq = {});

  private:
    std::vector<std::string> Blocks() const;

    std::string version;
    std::string platform;
    std::string idfa;
    std::string idfq;
    const Services::TextSpeech::ApiRequestBody& requestBody;
    int limit;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
