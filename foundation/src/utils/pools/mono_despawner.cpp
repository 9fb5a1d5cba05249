/*
 * Deactivates a component's game object, at once or after a delay in seconds, and then runs the
 * callback if there is one.
 */
#include "foundation/utils/pools/mono_despawner.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "async/task.h"
#include "async/waits.h"
#include "engine/objects/game_object.h"

namespace Utils::ObjectsPools::Generic::Mono::Despawners::Detail {

namespace {

Async::Task<> DeactivateFlow(std::shared_ptr<Engine::Component> instance, float delay,
                             std::function<void()> callback) {
    if (delay > 0) {
        // Capped before the cast, because converting a double too large for int is undefined. A
        // delay of 0.5 gives 500 ms.
        const double milliseconds =
            std::min(static_cast<double>(delay) * 1000.0, static_cast<double>(INT_MAX));
        co_await Async::Delay(std::chrono::milliseconds(static_cast<int>(milliseconds)));
    }
    instance->GameObject().SetActive(false);
    if (callback) callback();
}

}  // namespace

void Deactivate(std::shared_ptr<Engine::Component> instance, float delay, std::function<void()> callback) {
    // The coroutine owns the instance and callback while it waits.
    DeactivateFlow(std::move(instance), delay, std::move(callback)).Forget();
}

}  // namespace Utils::ObjectsPools::Generic::Mono::Despawners::Detail
