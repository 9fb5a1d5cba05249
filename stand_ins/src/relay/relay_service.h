#pragma once
// The chat relay's calls, mounted by the stand-in server under RelayBasePath: the conversation
// and cacheable requests answered by the rule-based pet or the forwarder, and the voice clips of
// the answers. Every call needs "x-api-key" equal to the settings' key (401 otherwise, and always
// when the settings name none). Nothing of a conversation is logged.
#include <httplib.h>

#include <optional>
#include <string>

#include "relay_forwarder.h"
#include "stand_ins/relay_settings.h"
#include "stand_ins/relay_voice.h"

namespace StandIns::Relay {

class Service {
  public:
    Service(RelaySettings settings, ClipStore::IdSource newClipId);

    void Chat(const httplib::Request& req, const std::string& body, httplib::Response& res);
    // The clip id is the request's first match.
    void Clip(const httplib::Request& req, httplib::Response& res);

  private:
    bool Authorised(const httplib::Request& req, httplib::Response& res) const;

    RelaySettings _settings;
    std::optional<Forwarder> _forwarder;
    ClipStore _clips;
};

}  // namespace StandIns::Relay
