#pragma once
// A timeline of tweens, intervals and callbacks, itself a tween: it can be delayed, looped,
// eased (linear unless set), nested in another sequence, played backwards and awaited.
//
// Placing a tween in a sequence takes it out of the manager's hands; its delay becomes part of
// its place. Only a fresh tween fits: not killed, not started, not in another sequence, not
// endless. A sequence cannot change once it has started.
#include <cstdint>
#include <memory>
#include <vector>

#include "tween/tween_base.h"

namespace Tween {

class Sequence final : public TweenOf<Sequence, TweenBase> {
  public:
    static std::shared_ptr<Sequence> Create();

    // After everything placed so far.
    std::shared_ptr<Sequence> Append(const TweenPtr& tween);
    // At the same time as the last thing appended, inserted or joined.
    std::shared_ptr<Sequence> Join(const TweenPtr& tween);
    // At the start; everything else moves later by the tween's length.
    std::shared_ptr<Sequence> Prepend(const TweenPtr& tween);
    std::shared_ptr<Sequence> Insert(float atPosition, const TweenPtr& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(TweenCallback callback);
    std::shared_ptr<Sequence> PrependCallback(TweenCallback callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, TweenCallback callback);

  private:
    struct Entry {
        double start;
        TweenPtr tween;  // or
        TweenCallback callback;
    };

    Sequence();
    std::shared_ptr<Sequence> Handle();
    void CheckOpen() const;
    void Adopt(const TweenPtr& tween);
    void Place(double start, TweenPtr tween, TweenCallback callback);
    void ShiftAll(double seconds);

    void Startup() override;
    bool RenderSegment(std::int64_t loop, double from, double to, bool callbacks,
                       std::uint64_t version) override;
    bool RendersRanges() const override { return true; }
    void EnterLoop(std::int64_t loop, bool forward) override;
    void OnReset() override { _fresh = true; }
    void KillChildren(bool callbacks) override;
    void AbandonChildren() override;
    bool RenderChildren(double from, double to, bool callbacks, bool includeFrom, std::uint64_t version);

    std::vector<Entry> _entries;  // placed order until started, then by start time
    double _lastStart = 0;
    // At the start of a loop with nothing passed yet: what sits at time 0 is still ahead.
    bool _fresh = true;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace Tween
