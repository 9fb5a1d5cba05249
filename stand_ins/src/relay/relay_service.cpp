/*
 * Checks the key first, then either answers a conversation or serves the voice of an earlier
 * answer. An answer comes from the forwarder if one was set up, else from the pet. Its text goes
 * into the clip store and the reply carries the clip's path. No sound is made until that path is
 * fetched, so a speech failure shows up in the clip call and not in the chat call.
 */
#include "relay_service.h"

#include "engine/exceptions.h"
#include "settings_file.h"
#include "stand_ins/relay_pet.h"
#include "stand_ins/stand_in_server.h"

namespace StandIns::Relay {
namespace {

void Fail(httplib::Response& res, int status, const char* message) {
    res.status = status;
    res.set_content(message, "text/plain");
}

}  // namespace

Service::Service(RelaySettings settings, ClipStore::IdSource newClipId)
    : _settings(std::move(settings)), _clips(std::move(newClipId)) {
    // Both texts are needed to forward; with either one empty the pet answers. The member is
    // passed because the parameter has already been moved from.
    if (!_settings.completionsUrl.empty() && !_settings.completionsModel.empty())
        _forwarder.emplace(_settings);
}

bool Service::Authorised(const httplib::Request& req, httplib::Response& res) const {
    // The empty check must come first: a missing header reads as an empty text, which SameSecret
    // would find equal to an empty key.
    if (!_settings.apiKey.empty() && SameSecret(req.get_header_value("x-api-key"), _settings.apiKey))
        return true;
    Fail(res, 401, "unknown or missing x-api-key");
    return false;
}

void Service::Chat(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    const auto request = ParseRequest(body);
    if (!request) return Fail(res, 400, "body is not a relay request");
    Answer answer;
    if (_forwarder) {
        try {
            answer = _forwarder->Forward(*request);
        } catch (const System::Exception&) {
            return Fail(res, 502, "the completions server gave no answer");
        }
    } else {
        answer = PetAnswer(*request);
        // The pet's input tokens are counted over the setup and all turns joined together.
        std::string everything = request->contextSetup;
        for (const auto& turn : request->context) everything += turn.content;
        answer.inputTokens = CountTokens(everything);
        answer.outputTokens = CountTokens(answer.content);
    }
    const std::string language = AnswerLanguage(LastInput(*request), request->langKey);
    const std::string id = _clips.Add(answer.content, language, request->speed);
    answer.clipUrl = std::string(RelayBasePath) + "voice/" + id + ".mp3";
    res.set_content(WriteAnswer(answer), "application/json");
}

void Service::Clip(const httplib::Request& req, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    std::optional<std::vector<std::uint8_t>> mp3;
    try {
        mp3 = _clips.Mp3(req.matches[1].str());
    } catch (const System::Exception&) {
        return Fail(res, 500, "the voice could not be made");
    }
    // An id is unknown if it was never given out or if newer clips have pushed it out.
    if (!mp3) return Fail(res, 404, "no such clip");
    res.set_content(std::string(mp3->begin(), mp3->end()), "audio/mpeg");
}

}  // namespace StandIns::Relay
