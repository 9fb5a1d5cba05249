#include "ui/utils/button_extensions.h"

#include <memory>

#include "async/cancellation.h"
#include "async/completion_source.h"

namespace Utils {

namespace {

// One pending wait. Its registration on the button's destroy token owns it until the wait ends,
// so it needs no other owner and goes with the button at the latest.
class ClickWait final : public std::enable_shared_from_this<ClickWait> {
  public:
    explicit ClickWait(Engine::Ref<Engine::UI::Button> button) : _button(std::move(button)) {}

    Async::Task<> Start() {
        auto task = _source.Task();
        _button->OnClick().AddListener(Listener());
        _destroyed =
            _button->DestroyCancellationToken().Register([self = shared_from_this()] { self->End(false); });
        return task;
    }

  private:
    Engine::Delegate<void()> Listener() { return {this, &ClickWait::OnClick}; }
    void OnClick() { End(true); }

    void End(bool clicked) {
        auto keepAlive = shared_from_this();
        if (auto button = _button.Lock()) button->OnClick().RemoveListener(Listener());
        if (clicked)
            _source.TrySetResult();
        else
            _source.TrySetCanceled();
        _destroyed.Dispose();
    }

    Engine::Ref<Engine::UI::Button> _button;
    Async::CompletionSource<> _source;
    Async::CancellationTokenRegistration _destroyed;
};

}  // namespace

Async::Task<> ButtonExtensions::AwaitSingleClick(Engine::Ref<Engine::UI::Button> button) {
    button->ThrowIfDestroyed();
    return std::make_shared<ClickWait>(std::move(button))->Start();
}

}  // namespace Utils
