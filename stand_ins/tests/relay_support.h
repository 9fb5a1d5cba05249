#pragma once
// The relay as the app reaches it in tests: a stand-in server with a known key and clip id, and
// calls to it through a loopback client that gives up after a few seconds.
#include <httplib.h>

#include <string>

#include "engine/testing/temp_dir.h"
#include "stand_ins/stand_in_server.h"

namespace RelayTesting {

inline const std::string kKey(64, 'k');
inline const std::string kClipId = "0123456789abcdef0123456789abcdef";

inline StandIns::ServerOptions Options(StandIns::RelaySettings relay = {.apiKey = kKey}) {
    StandIns::ServerOptions options;
    options.relay = std::move(relay);
    options.newClipId = [] { return kClipId; };
    return options;
}

inline httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    client.set_write_timeout(5);
    return client;
}

inline httplib::Result Post(int port, const std::string& endpoint, const std::string& body,
                            const std::string& key = kKey) {
    httplib::Headers headers{{"x-api-key", key}};
    return Client(port).Post(std::string(StandIns::RelayBasePath) + endpoint, headers, body,
                             "application/json");
}

inline httplib::Result Get(int port, const std::string& path, const std::string& key = kKey) {
    return Client(port).Get(path, httplib::Headers{{"x-api-key", key}});
}

// A conversation request as the app writes it, with one turn of the child.
inline std::string TurnRequest(const std::string& input,
                               const std::string& contextSetup = "You are Mooble.") {
    return R"({"context":[{"role":"user","content":")" + input +
           R"(","emotion":"","suggestions":[],"tools":[]}],"contextSetup":")" + contextSetup +
           R"(","toolsSetup":"","model":"gpt-4o","agents":["completion","suggestions","TTS"],"generateTTS":false,)"
           R"("suggestionsSetup":"","emotionSetup":"","streamTTS":false,"ttsParams":{"voice":"nova","speed":0.95}})";
}

}  // namespace RelayTesting
