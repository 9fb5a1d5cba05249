#pragma once
namespace Services::Network {

// The root alerts queue as the network service uses it: the no-internet alert put on it, and
// that same alert taken off again, whichever alert is showing. The UI shell implements it over
// "RootAlertsNavigator"; the service itself cannot name the shell's screens.
class INetworkAlertsNavigator {
  public:
    virtual ~INetworkAlertsNavigator() = default;

    virtual void EnqueueNetworkAlert() = 0;
    // Removes the alert enqueued last, wherever it stands in the queue; nothing when it is gone.
    virtual void DequeueNetworkAlert() = 0;
};

}  // namespace Services::Network
