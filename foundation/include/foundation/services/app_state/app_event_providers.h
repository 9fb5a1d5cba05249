/*
 * A shared base registers its own Notify through function pointers that each derived class
 * supplies, and Notify forwards to the stored handler. The handler is looked up at each notice, so
 * it can be set before or after Awake. Template arguments fix what a notice carries: nothing for
 * quit, one bool for pause.
 */
#pragma once
// Components that pass the engine's quit and pause notices to one handler each. They listen from
// Awake until they are destroyed.
#include <utility>

#include "engine/application.h"
#include "engine/delegate.h"
#include "engine/objects/component.h"

namespace Services::AppState {

namespace Detail {
template <class... Args>
class ApplicationNoticeProvider : public Engine::Component {
  public:
    using Handler = Engine::Delegate<void(Args...)>;

    // Covers destruction without OnDestroy; after OnDestroy the flag makes this a no-op.
    ~ApplicationNoticeProvider() override { StopListening(); }

  protected:
    using Listen = void (*)(Handler);
    using Unlisten = void (*)(const Handler&);

    ApplicationNoticeProvider(Listen listen, Unlisten unlisten) : _listen(listen), _unlisten(unlisten) {}

    void Awake() override {
        _listen(Handler(this, &ApplicationNoticeProvider::Notify));
        _listening = true;
    }
    void OnDestroy() override { StopListening(); }
    // Replaces the previous handler; an empty one silences the provider without unregistering it.
    void SetHandler(Handler handler) { _handler = std::move(handler); }

  private:
    void Notify(Args... args) {
        // Notices that arrive before a handler is set are dropped, not queued.
        if (_handler) _handler(args...);
    }
    void StopListening() {
        if (!_listening) return;
        // Built from the same object and method as in Awake, so that it matches the registered
        // delegate.
        _unlisten(Handler(this, &ApplicationNoticeProvider::Notify));
        _listening = false;
    }

    Listen _listen;
    Unlisten _unlisten;
    Handler _handler;
    // True only between Awake and the first StopListening.
    bool _listening = false;
};
}  // namespace Detail

class AppQuitEventProvider final : public Detail::ApplicationNoticeProvider<> {
  public:
    AppQuitEventProvider()
        : ApplicationNoticeProvider(&Engine::Application::AddQuitListener,
                                    &Engine::Application::RemoveQuitListener) {}
    void SetAppQuitHandler(Handler handler) { SetHandler(std::move(handler)); }
};

class AppPauseEventProvider final : public Detail::ApplicationNoticeProvider<bool> {
  public:
    AppPauseEventProvider()
        : ApplicationNoticeProvider(&Engine::Application::AddPauseListener,
                                    &Engine::Application::RemovePauseListener) {}
    void SetAppPauseHandler(Handler handler) { SetHandler(std::move(handler)); }
};

}  // namespace Services::AppState
