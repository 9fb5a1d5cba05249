#pragma once
// What the stand-in event collector received, in one SQLite file (owner-only): every event and
// every user property with the install id it came from. Safe to call from several server
// threads.
#include <filesystem>
#include <memory>
#include <mutex>

#include "json/value.h"
#include "stand_ins/collector_documents.h"

namespace StandIns::Collector {

class Store {
  public:
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Each document in one transaction: all of it is stored or none.
    void Add(const EventsDocument& document, std::int64_t receivedMs);
    void Add(const UserPropsDocument& document, std::int64_t receivedMs);

    // {"events": [{"idfq", "event_name", "event_params", "event_time_ms"}...],
    //  "user_properties": [{"idfq", "name", "value"}...]}, in the order received.
    Json::Value Received();

  private:
    struct Statements;
    std::mutex _mutex;
    std::unique_ptr<Statements> _s;
};

}  // namespace StandIns::Collector
