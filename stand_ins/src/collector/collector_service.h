#pragma once
// The event collector's calls, mounted by the stand-in server under CollectorBasePath: the two
// batch posts and the inspection of what was received. Every call needs
// "Authorization: Bearer <token>" with the settings' token (401 otherwise, and always when the
// settings name none). Nothing received is logged.
#include <httplib.h>

#include <filesystem>
#include <string>

#include "collector_store.h"
#include "stand_ins/collector_settings.h"

namespace StandIns::Collector {

class Service {
  public:
    Service(CollectorSettings settings, const std::filesystem::path& dataDir);

    void Events(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void UserProperties(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void Received(const httplib::Request& req, httplib::Response& res);

  private:
    bool Authorised(const httplib::Request& req, httplib::Response& res) const;

    CollectorSettings _settings;
    Store _store;
};

}  // namespace StandIns::Collector
