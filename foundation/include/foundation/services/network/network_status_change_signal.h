#pragma once
namespace Services::Network {

// The network service found the device offline (false) or a retry found it online again (true).
// Declared by NetworkInstaller with optional subscribers.
struct NetworkStatusChangeSignal {
    bool IsConnected = false;
};

}  // namespace Services::Network
