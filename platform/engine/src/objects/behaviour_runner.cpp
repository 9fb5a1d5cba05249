/*
 * Keeps the list of enabled behaviours, runs one hook over them per pass and destroys objects
 * whose destruction was deferred. Hooks may enable, disable or destroy behaviours while a pass
 * walks the list, so removal only blanks an entry and compaction waits until no pass is running.
 * Each pass first delivers pending Start calls, and a behaviour that has not started gets no
 * update.
 */
#include "behaviour_runner.h"

#include "access.h"
#include "engine/objects/destroy.h"

namespace Engine {

namespace {
// Destroying may schedule more destruction; a chain longer than this waits for the next frame.
constexpr int kMaxDestroyRounds = 16;
}  // namespace

void BehaviourRunner::Add(Behaviour& behaviour) {
    if (behaviour._slot >= 0) return;
    auto strong = StrongRef(&behaviour);
    behaviour._slot = static_cast<std::ptrdiff_t>(_entries.size());
    _entries.push_back({&behaviour, strong});
    if (!behaviour._started && !behaviour._startQueued) {
        behaviour._startQueued = true;
        _starts.push_back(std::move(strong));
    }
}

// The entry stays as a hole, so indexes used by a running pass and the other stored slots remain
// valid.
void BehaviourRunner::Remove(Behaviour& behaviour) {
    if (behaviour._slot < 0) return;
    _entries[static_cast<std::size_t>(behaviour._slot)].live = nullptr;
    behaviour._slot = -1;
    ++_holes;
}

void BehaviourRunner::Compact() {
    if (_iterating > 0 || _holes == 0) return;
    std::vector<std::shared_ptr<Behaviour>> released;
    released.reserve(_holes);
    std::size_t out = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.live) {
            released.push_back(std::move(e.keep));
            continue;
        }
        // With A, a hole and C, the entry of C moves from 2 to 1 and its slot follows, or a later
        // Remove would blank the wrong entry.
        e.live->_slot = static_cast<std::ptrdiff_t>(out);
        if (out != i) _entries[out] = std::move(e);
        ++out;
    }
    _entries.resize(out);
    _holes = 0;
    // `released` goes last, outside the list's bookkeeping.
}

void BehaviourRunner::FlushStarts() {
    // Start may enable further behaviours, which refills _starts, so this repeats until none are
    // left. One disabled before its turn is dropped here and queued again by its next Add.
    while (!_starts.empty()) {
        auto batch = std::move(_starts);
        _starts.clear();
        for (auto& b : batch) {
            b->_startQueued = false;
            if (b->_active && !b->_started && !b->IsDestroyed()) {
                b->_started = true;
                ComponentAccess::CallStart(*b);
            }
        }
    }
}

template <class Call>
void BehaviourRunner::Pass(Call call) {
    FlushStarts();
    Compact();
    ++_iterating;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = _entries[i].live;
        if (b && b->_started) call(*b);
    }
    --_iterating;
    Compact();
}

void BehaviourRunner::RunFixedUpdate() {
    Pass(&ComponentAccess::CallFixedUpdate);
}
void BehaviourRunner::RunUpdate() {
    Pass(&ComponentAccess::CallUpdate);
}
void BehaviourRunner::RunLateUpdate() {
    Pass(&ComponentAccess::CallLateUpdate);
}

void BehaviourRunner::ScheduleDestroy(std::shared_ptr<Object> object) {
    _doomed.push_back(std::move(object));
}

void BehaviourRunner::RunDestroy() {
    for (int round = 0; round < kMaxDestroyRounds && !_doomed.empty(); ++round) {
        auto batch = std::move(_doomed);
        _doomed.clear();
        for (auto& object : batch)
            if (!object->IsDestroyed()) DestroyImmediate(*object);
    }
    Compact();
}

void BehaviourRunner::Clear() {
    _doomed.clear();
    _starts.clear();
    // Resetting the slot makes a later Remove return early instead of indexing the emptied list.
    for (auto& e : _entries)
        if (e.live) e.live->_slot = -1;
    _entries.clear();
    _holes = 0;
}

}  // namespace Engine
