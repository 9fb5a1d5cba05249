#pragma once
// Runs the tweens of one player loop. Each loop gets its own manager the first time a tween is
// made under it; the manager advances in the loop's Update phase (scaled or unscaled delta per
// tween) and goes with its loop, dropping whatever still runs without callbacks.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "tween/tween_base.h"

namespace Tween {

// Where the manager sits in the Update phase: after components and tickables, before the
// async scheduler resumes the frame's waits.
inline constexpr int UpdateOrder = -50;

class TweenManager {
  public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current loop's manager, made and registered on first use. Throws
    // System::InvalidOperationException when no player loop exists.
    static TweenManager& Current();
    // The current loop's manager if it has one yet.
    static TweenManager* Find();

    void Add(const TweenPtr& tween);
    // One frame. Tweens made during it first move in the next frame. A tween whose callback
    // throws is killed and the exception logged; a tween whose target is gone is killed quietly.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Whole groups; each returns how many tweens it reached. Only tweens that are not inside a
    // sequence belong to a target or an id.
    int Kill(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const void* target);
    int Rewind(const void* target);
    bool IsTweening(const void* target) const;
    std::vector<TweenPtr> TweensOf(const void* target) const;
    int ActiveCount() const;
    int PlayingCount() const;

  private:
    friend class TweenBase;
    friend class Sequence;
    void NoteRemoved() { ++_removed; }
    template <class Match, class Action>
    int ForEach(Match match, Action action);

    std::vector<TweenPtr> _tweens;
    std::size_t _removed = 0;
};

}  // namespace Tween
