#pragma once
// Drives every transfer of the current player loop: one non-blocking curl step per frame, at the
// start of the input phase. It lives as long as the loop it joined; when that loop goes, transfers
// still in flight are dropped with it, as the loop's own waits are.
#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/player_loop.h"

namespace Engine::Net::Detail {

class Pump {
  public:
    // The pump of the current loop, joining it on first use. Throws
    // System::InvalidOperationException without a loop.
    static Pump& ForCurrentLoop();
    static Pump* Existing();

    explicit Pump(PlayerLoop& loop);
    ~Pump();
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;

    void Add(const std::shared_ptr<WebRequest::Transfer>& transfer);
    void Remove(const WebRequest::Transfer& transfer);
    std::size_t Count() const { return _active.size(); }

    void Step();

  private:
    PlayerLoop& _loop;
    CURLM* _multi;
    std::vector<std::shared_ptr<WebRequest::Transfer>> _active;
};

}  // namespace Engine::Net::Detail
