#pragma once
// The remote-configuration service's calls, mounted by the stand-in server under
// RemoteConfigBasePath, and the IP geolocation at GeolocationPath:
//   GET  config              -> 200 the document of RemoteConfigFileName as it stands on disk
//   POST experiment-variant  <- {"idfa", "idfv", "idfq", "variants": [{"experiment_id", "variant_id"}]}
//                            -> 200 {}; every variant kept in SQLite
//   GET  experiment-variant  -> 200 {"reports": [{"idfq", "experiment_id", "variant_id"}]} (inspection)
//   GET  /geoip              -> 200 {"countryCode", "city"} from the settings
// The configuration calls need "Authorization: Bearer <token>" (401 otherwise); a document on
// disk that is no JSON object is 500; a report that is not one is 400.
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "stand_ins/remote_config_settings.h"

namespace StandIns::RemoteConfig {

class Service {
  public:
    Service(const std::filesystem::path& dataDir, GeolocationSettings geolocation);
    ~Service();

    void Config(const httplib::Request& req, httplib::Response& res);
    void Report(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void Reports(const httplib::Request& req, httplib::Response& res);
    void Geolocation(const httplib::Request& req, httplib::Response& res);

  private:
    struct Store;

    std::filesystem::path _document;
    GeolocationSettings _geolocation;
    std::mutex _mutex;
    std::unique_ptr<Store> _store;
};

}  // namespace StandIns::RemoteConfig
