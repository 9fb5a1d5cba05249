#pragma once
// The sign-in screen as the account flows reach it: pushed on "RootStackModals" by this type,
// it completes CompletionSource() once with the outcome and closes itself.
#include "async/completion_source.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Auth {

struct AuthResult {
    // The sign-in did not succeed.
    bool HasError = false;
    // A remote profile was taken during it.
    bool ReloadRequired = false;
};

class IAuthScreen : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr const char* UnknownId = "UnknownID";

    // The first completion counts.
    Async::CompletionSource<AuthResult>& CompletionSource() noexcept { return _completionSource; }

  protected:
    Async::CompletionSource<AuthResult> _completionSource;
};

}  // namespace UI::Auth
