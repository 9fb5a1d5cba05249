#pragma once
#include "async/task.h"

namespace Services::Network {

// Whether the app may go on: connectivity polled every 3 s; when offline, the no-internet alert
// until a retry finds the connection again.
class INetworkService {
  public:
    virtual ~INetworkService() = default;

    // The result of the last connection test; false until one has answered.
    virtual bool HasConnection() const = 0;
    // Starts polling and returns; a test that answers at once has run by then.
    virtual void Bootstrap() = 0;
    // Tests again; once online, takes the alert away, polls again and announces the connection.
    virtual Async::Task<> RetryConnection() = 0;
};

}  // namespace Services::Network
