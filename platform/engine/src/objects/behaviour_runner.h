#pragma once
// The enabled behaviours of a registry and their per-frame calls, and the objects waiting for
// deferred destruction. Behaviours run in the order they were enabled; one enabled during a pass
// joins from the next pass, one disabled during a pass is skipped from then on.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/objects/component.h"

namespace Engine {

class BehaviourRunner {
  public:
    BehaviourRunner() = default;
    BehaviourRunner(const BehaviourRunner&) = delete;
    BehaviourRunner& operator=(const BehaviourRunner&) = delete;

    void Add(Behaviour& behaviour);
    void Remove(Behaviour& behaviour);
    std::size_t ActiveCount() const { return _entries.size() - _holes; }

    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    void ScheduleDestroy(std::shared_ptr<Object> object);
    void RunDestroy();
    // Drops everything (registry teardown, after its objects were destroyed).
    void Clear();

  private:
    struct Entry {
        Behaviour* live;
        std::shared_ptr<Behaviour> keep;
    };
    template <class Call>
    void Pass(Call call);
    void FlushStarts();
    void Compact();

    std::vector<Entry> _entries;
    std::size_t _holes = 0;
    int _iterating = 0;
    std::vector<std::shared_ptr<Behaviour>> _starts;
    std::vector<std::shared_ptr<Object>> _doomed;
};

}  // namespace Engine
