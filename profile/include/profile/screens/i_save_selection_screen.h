#pragma once
// The save-selection screen as the account flows reach it: pushed on "RootStackModals" by this
// type and given both profiles, it completes KeepLocalCompletionSource() once with the child's
// choice (true: keep the local profile, false: take the remote one) and closes itself.
#include "async/completion_source.h"
#include "json/value.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Auth {

class ISaveSelectionScreen : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr const char* TIME_KEY = "UpdateTime";

    // Called once, right after the push. Throws when a package it shows cannot be read.
    virtual void SetupData(const Json::Value& local, const Json::Value& remote) = 0;

    Async::CompletionSource<bool>& KeepLocalCompletionSource() noexcept { return _keepLocalCompletionSource; }

  protected:
    Async::CompletionSource<bool> _keepLocalCompletionSource;
};

}  // namespace UI::Auth
