/*
 * Runs the active transfers on one libcurl multi handle owned by a system of the player loop.
 * ForCurrentLoop creates the pump on first use and registers Step, which moves the transfers on,
 * hands over streamed chunks and then reports completions. The system's lambda holds the pump
 * through LoopMembership, so destroying the systems destroys the pump.
 */
#include "net/pump.h"

#include <algorithm>
#include <string>
#include <utility>

#include "async/main_thread.h"
#include "engine/exceptions.h"
#include "net/curl_global.h"
#include "net/transfer.h"

namespace Engine::Net::Detail {

namespace {

// Network results come in with the input, before components and the async waits of the frame.
constexpr int kPumpOrder = SystemOrder::Components - 100;

// Non-owning; set when a pump joins a loop and cleared by LoopMembership before that pump is
// destroyed.
Pump* g_pump = nullptr;

// Held by the loop's system: the loop destroying its systems is what ends the pump.
struct LoopMembership {
    std::unique_ptr<Pump> pump;
    ~LoopMembership() {
        // Cleared first, so code that runs while the pump is torn down finds no pump through
        // Existing.
        g_pump = nullptr;
        pump.reset();
    }
};

}  // namespace

Pump* Pump::Existing() {
    return g_pump;
}

Pump& Pump::ForCurrentLoop() {
    if (!Async::MainThread::IsMainThread())
        throw System::InvalidOperationException("Web requests are made on the main thread.");
    PlayerLoop* loop = PlayerLoop::Current();
    if (!loop) throw System::InvalidOperationException("Web requests need a running player loop.");
    if (g_pump) {
        if (&g_pump->_loop != loop)
            throw System::InvalidOperationException("Web requests run on one player loop at a time.");
        return *g_pump;
    }
    // Copies of the lambda share this one membership, and the pump ends with the last of them. If
    // AddSystem throws, the local copy clears g_pump as well.
    auto membership = std::make_shared<LoopMembership>();
    membership->pump = std::make_unique<Pump>(*loop);
    g_pump = membership->pump.get();
    loop->AddSystem(LoopPhase::Input, kPumpOrder, [membership] { membership->pump->Step(); });
    return *g_pump;
}

Pump::Pump(PlayerLoop& loop) : _loop(loop) {
    EnsureCurlInitialised();
    _multi = curl_multi_init();
    if (!_multi) throw System::Exception("libcurl could not create a transfer set");
}

Pump::~Pump() {
    // The list is emptied before any Detach, because releasing awaiters can run other code that
    // might call Remove; it then finds nothing.
    auto active = std::move(_active);
    _active.clear();
    for (auto& transfer : active) {
        // The handle must leave the multi handle before Detach cleans it up.
        curl_multi_remove_handle(_multi, transfer->Easy());
        transfer->Detach();
    }
    curl_multi_cleanup(_multi);
}

void Pump::Add(const std::shared_ptr<WebRequest::Transfer>& transfer) {
    CURLMcode code = curl_multi_add_handle(_multi, transfer->Easy());
    if (code != CURLM_OK)
        throw System::Exception(std::string("libcurl refused a transfer: ") + curl_multi_strerror(code));
    _active.push_back(transfer);
    // Starts name resolution and connecting now rather than a frame later; completions are still
    // handled only in Step.
    int running = 0;
    curl_multi_perform(_multi, &running);
}

void Pump::Remove(const WebRequest::Transfer& transfer) {
    auto at =
        std::find_if(_active.begin(), _active.end(), [&](const auto& t) { return t.get() == &transfer; });
    // A transfer already taken out is ignored, which lets FollowRedirect remove one that Finish
    // may try to remove again.
    if (at == _active.end()) return;
    curl_multi_remove_handle(_multi, transfer.Easy());
    _active.erase(at);
}

void Pump::Step() {
    if (_active.empty()) return;
    int running = 0;
    CURLMcode code = curl_multi_perform(_multi, &running);
    if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM)
        throw System::Exception(std::string("libcurl failed to run transfers: ") + curl_multi_strerror(code));

    // Handlers and continuations may abort or start transfers, so work on copies.
    auto snapshot = _active;
    for (auto& transfer : snapshot) transfer->DeliverChunks();

    // Completions are gathered before any is handled: OnDone removes and adds handles, and a
    // message does not survive the removal of its handle.
    std::vector<std::pair<std::shared_ptr<WebRequest::Transfer>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto at = std::find_if(_active.begin(), _active.end(),
                               [&](const auto& t) { return t->Easy() == message->easy_handle; });
        if (at != _active.end()) done.emplace_back(*at, message->data.result);
    }
    // The shared pointers keep each transfer alive here, and OnDone returns at once for one that
    // an earlier handler finished.
    for (auto& [transfer, result] : done) transfer->OnDone(result);
}

}  // namespace Engine::Net::Detail
