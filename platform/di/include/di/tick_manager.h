#pragma once
// Drives ITickable, ILateTickable and IFixedTickable objects from the player loop: update,
// late update and each physics step, at Engine::SystemOrder::Tickables. Each context owns one.
//
// - Objects tick in the order they were added. Add and Remove work at any time, also from inside
//   a tick: an object added during a pass first ticks in the next one; a removed object is not
//   ticked again, not even later in the current pass.
// - Adding an object twice, or to a disposed manager, is an error; removing one that is not there returns
// false.
// - An exception from one object's tick is logged and the others still tick.
#include <cstddef>
#include <memory>

#include "di/tickable.h"
#include "engine/player_loop.h"

namespace Di {

class TickManager final {
  public:
    // Registers with Engine::PlayerLoop::Current(); throws when there is none.
    TickManager();
    explicit TickManager(Engine::PlayerLoop& loop);
    ~TickManager();
    TickManager(const TickManager&) = delete;
    TickManager& operator=(const TickManager&) = delete;

    void Add(std::shared_ptr<ITickable> tickable);
    bool Remove(const std::shared_ptr<ITickable>& tickable);
    void AddLate(std::shared_ptr<ILateTickable> tickable);
    bool RemoveLate(const std::shared_ptr<ILateTickable>& tickable);
    void AddFixed(std::shared_ptr<IFixedTickable> tickable);
    bool RemoveFixed(const std::shared_ptr<IFixedTickable>& tickable);

    std::size_t Count() const;

    // Leaves the loop and drops every object. Also done by the destructor; a tick manager should
    // be disposed while its loop still runs.
    void Dispose();

  private:
    struct Lists;
    void CheckUsable() const;
    std::shared_ptr<Lists> _lists;
};

}  // namespace Di
