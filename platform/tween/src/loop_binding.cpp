// Ties one tween manager to each player loop. The loop's Update system owns the manager, so the
// manager goes when its loop goes, and a new loop (a new test) starts with none.
#include <memory>
#include <vector>

#include "engine/exceptions.h"
#include "engine/player_loop.h"
#include "engine/time.h"
#include "tween/manager.h"

namespace Tween {

namespace {
struct Binding {
    const Engine::PlayerLoop* loop;
    std::weak_ptr<TweenManager> manager;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}
}  // namespace

TweenManager* TweenManager::Find() {
    auto* loop = Engine::PlayerLoop::Current();
    if (!loop) return nullptr;
    auto& bindings = Bindings();
    // Expired first: a new loop may sit where a destroyed one was.
    std::erase_if(bindings, [](const Binding& b) { return b.manager.expired(); });
    for (const auto& binding : bindings)
        if (binding.loop == loop) return binding.manager.lock().get();
    return nullptr;
}

TweenManager& TweenManager::Current() {
    if (auto* manager = Find()) return *manager;
    auto* loop = Engine::PlayerLoop::Current();
    if (!loop) throw System::InvalidOperationException("Tweens need a player loop");
    auto manager = std::make_shared<TweenManager>();
    loop->AddSystem(Engine::LoopPhase::Update, UpdateOrder, [manager] {
        manager->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    });
    Bindings().push_back(Binding{loop, manager});
    return *manager;
}

}  // namespace Tween
