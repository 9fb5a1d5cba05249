#pragma once
// The callbacks object handed to a permission request: three events, each with the permission
// name. The platform raises one of them when the user has answered.
#include <string>

#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Sdk::Permissions {

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

const char* ToString(PermissionAnswer answer);

class PermissionCallbacks {
  public:
    using Handler = Engine::Delegate<void(const std::string&)>;

    void AddPermissionGranted(Handler handler) { _granted.Add(std::move(handler)); }
    void RemovePermissionGranted(const Handler& handler) { _granted.Remove(handler); }
    void AddPermissionDenied(Handler handler) { _denied.Add(std::move(handler)); }
    void RemovePermissionDenied(const Handler& handler) { _denied.Remove(handler); }
    void AddPermissionDeniedAndDontAskAgain(Handler handler) { _deniedForGood.Add(std::move(handler)); }
    void RemovePermissionDeniedAndDontAskAgain(const Handler& handler) { _deniedForGood.Remove(handler); }

    // Raises the event of the answer.
    void Raise(const std::string& permission, PermissionAnswer answer) const;

  private:
    Engine::ListenerList<void(const std::string&)> _granted;
    Engine::ListenerList<void(const std::string&)> _denied;
    Engine::ListenerList<void(const std::string&)> _deniedForGood;
};

}  // namespace Sdk::Permissions
