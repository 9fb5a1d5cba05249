/*
 * Runs registered objects in three phases of the player loop: update, late update and fixed
 * update. The constructor adds one loop system per phase, and each system runs the matching
 * TickList. The lists sit in a shared block that the systems reach through a weak pointer, so
 * manager and loop may go away in either order. A non-null loop pointer marks the manager as
 * usable; after Dispose the Add methods throw and the Remove methods return false.
 */
#include "di/tick_manager.h"

#include <algorithm>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Di {

namespace {

// One phase's objects. Removal during a pass leaves a hole that is swept after the pass, and a
// pass only runs over the objects that were there when it began.
template <class I, void (I::*Hook)()>
class TickList {
  public:
    void Add(std::shared_ptr<I> item, const char* what) {
        if (!item) throw System::ArgumentNullException(std::string("TickManager: null ") + what);
        if (std::find(_items.begin(), _items.end(), item) != _items.end())
            throw System::InvalidOperationException(std::string("TickManager: the ") + what +
                                                    " was already added");
        _items.push_back(std::move(item));
    }

    bool Remove(const std::shared_ptr<I>& item) {
        // A null argument is ruled out first, since it would otherwise match a hole left by an
        // earlier removal.
        auto at = item ? std::find(_items.begin(), _items.end(), item) : _items.end();
        if (at == _items.end()) return false;
        if (_passes > 0) {
            // Erasing here would shift the items under Run's index: if A in [A, B, C] removed
            // itself at index 0, B would move to 0 and miss its turn.
            at->reset();
            _holes = true;
        } else {
            _items.erase(at);
        }
        return true;
    }

    void Run() {
        // A counter rather than a flag, because a hook may start another pass; only the outermost
        // pass sweeps the holes.
        ++_passes;
        const std::size_t count = _items.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The copy keeps the object alive if its own hook removes it, and stays valid if an
            // Add makes the vector reallocate.
            std::shared_ptr<I> item = _items[i];
            if (!item) continue;
            try {
                ((*item).*Hook)();
            } catch (...) {
                // Logged and not rethrown, so one failing object does not cost the later ones
                // their turn.
                Engine::Debug::LogException(std::current_exception());
            }
        }
        if (--_passes == 0 && _holes) {
            std::erase(_items, nullptr);
            _holes = false;
        }
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_items.begin(), _items.end(), [](const auto& i) { return i != nullptr; }));
    }

    void Clear() {
        if (_passes > 0) {
            // The size must not shrink during a pass, because Run goes on indexing up to the count
            // it took at the start.
            for (auto& item : _items) item.reset();
            _holes = true;
        } else {
            _items.clear();
        }
    }

  private:
    std::vector<std::shared_ptr<I>> _items;
    int _passes = 0;
    bool _holes = false;
};

Engine::PlayerLoop& CurrentLoop() {
    auto* loop = Engine::PlayerLoop::Current();
    if (!loop) throw System::InvalidOperationException("Di::TickManager needs a current Engine::PlayerLoop");
    return *loop;
}

}  // namespace

struct TickManager::Lists {
    TickList<ITickable, &ITickable::Tick> update;
    TickList<ILateTickable, &ILateTickable::LateTick> late;
    TickList<IFixedTickable, &IFixedTickable::FixedTick> fixed;
    // Null once disposed; CheckUsable and Dispose both test it.
    Engine::PlayerLoop* loop = nullptr;
    std::vector<Engine::PlayerLoop::SystemId> systems;
};

TickManager::TickManager() : TickManager(CurrentLoop()) {}

TickManager::TickManager(Engine::PlayerLoop& loop) : _lists(std::make_shared<Lists>()) {
    _lists->loop = &loop;
    // The loop may outlive this manager (or the reverse): its systems hold the lists weakly.
    std::weak_ptr<Lists> lists = _lists;
    auto add = [&](Engine::LoopPhase phase, auto run) {
        _lists->systems.push_back(loop.AddSystem(phase, Engine::SystemOrder::Tickables, [lists, run] {
            // The locked pointer holds the lists for the whole pass, even if a hook destroys the
            // manager.
            if (auto l = lists.lock()) run(*l);
        }));
    };
    add(Engine::LoopPhase::Update, [](Lists& l) { l.update.Run(); });
    add(Engine::LoopPhase::LateUpdate, [](Lists& l) { l.late.Run(); });
    add(Engine::LoopPhase::FixedUpdate, [](Lists& l) { l.fixed.Run(); });
}

TickManager::~TickManager() {
    Dispose();
}

void TickManager::Dispose() {
    // Makes a repeated call a no-op, as when the destructor follows an explicit Dispose.
    if (!_lists->loop) return;
    // Only a loop that is still current is known to be alive.
    if (_lists->loop == Engine::PlayerLoop::Current())
        for (auto id : _lists->systems) _lists->loop->RemoveSystem(id);
    _lists->loop = nullptr;
    _lists->systems.clear();
    _lists->update.Clear();
    _lists->late.Clear();
    _lists->fixed.Clear();
}

void TickManager::CheckUsable() const {
    if (!_lists->loop) throw System::InvalidOperationException("Di::TickManager was disposed");
}

void TickManager::Add(std::shared_ptr<ITickable> tickable) {
    CheckUsable();
    _lists->update.Add(std::move(tickable), "tickable");
}
bool TickManager::Remove(const std::shared_ptr<ITickable>& tickable) {
    return _lists->update.Remove(tickable);
}
void TickManager::AddLate(std::shared_ptr<ILateTickable> tickable) {
    CheckUsable();
    _lists->late.Add(std::move(tickable), "late tickable");
}
bool TickManager::RemoveLate(const std::shared_ptr<ILateTickable>& tickable) {
    return _lists->late.Remove(tickable);
}
void TickManager::AddFixed(std::shared_ptr<IFixedTickable> tickable) {
    CheckUsable();
    _lists->fixed.Add(std::move(tickable), "fixed tickable");
}
bool TickManager::RemoveFixed(const std::shared_ptr<IFixedTickable>& tickable) {
    return _lists->fixed.Remove(tickable);
}

std::size_t TickManager::Count() const {
    // An object registered in two phases counts twice.
    return _lists->update.Count() + _lists->late.Count() + _lists->fixed.Count();
}

}  // namespace Di
