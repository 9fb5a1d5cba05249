/*
 * Places tweens and callbacks on one time line and plays that line as a single tween. The building
 * methods pass CheckOpen, take a tween in through Adopt and record it with Place, which keeps
 * _duration and _lastStart current. Startup sorts the entries once movement begins. After that
 * RenderSegment turns loop time into entry time, and RenderChildren moves the parts and fires the
 * callbacks crossed on the way, stopping when SameCourse fails because a callback may have killed
 * or moved the sequence.
 */
#include "tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/exceptions.h"
#include "tween/manager.h"

namespace Tween {

namespace {
constexpr double kSnap = 1e-6;

double CheckedTime(float seconds, const char* what) {
    // The negated comparison refuses NaN as well; an infinite time would leave no finite end to
    // append to.
    if (!(seconds >= 0) || std::isinf(seconds))
        throw System::ArgumentOutOfRangeException(std::string(what) + " must be zero or more seconds");
    return seconds;
}
}  // namespace

Sequence::Sequence() {
    _ease = Ease::Linear;
}

std::shared_ptr<Sequence> Sequence::Create() {
    std::shared_ptr<Sequence> sequence(new Sequence());
    TweenBase::Register(sequence);
    return sequence;
}

std::shared_ptr<Sequence> Sequence::Handle() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::CheckOpen() const {
    if (!_active) throw System::InvalidOperationException("A killed sequence cannot change");
    if (_started) throw System::InvalidOperationException("A sequence cannot change once it has started");
}

// The checks come before the first write, so a refused tween stays as it was. An endless tween is
// refused because its Span is infinite and nothing could be placed after it.
void Sequence::Adopt(const TweenPtr& tween) {
    if (!tween) throw System::ArgumentNullException("A sequence cannot take a null tween");
    if (!tween->_active) throw System::InvalidOperationException("A killed tween cannot join a sequence");
    if (tween->_parent) throw System::InvalidOperationException("The tween is already in a sequence");
    if (tween->_started)
        throw System::InvalidOperationException("A tween that has started cannot join a sequence");
    if (tween->Infinite()) throw System::InvalidOperationException("An endless tween cannot join a sequence");
    // Walks up through the parents, so adopting the outermost enclosing sequence is caught as well
    // as adopting itself.
    for (const TweenBase* p = this; p; p = p->_parent)
        if (p == tween.get()) throw System::InvalidOperationException("A sequence cannot contain itself");
    tween->_parent = this;
    tween->_isPlaying = false;
    if (tween->_manager) tween->_manager->NoteRemoved();
}

void Sequence::Place(double start, TweenPtr tween, TweenCallback callback) {
    // A part that ends early does not shorten the sequence: with _duration 3 and _lastStart 1,
    // joining a 1 second tween ends at 2 and _duration stays 3.
    double end = start + (tween ? tween->Span() : 0);
    _lastStart = start;
    _duration = std::max(_duration, end);
    _entries.push_back(Entry{start, std::move(tween), std::move(callback)});
}

void Sequence::ShiftAll(double seconds) {
    for (auto& entry : _entries) entry.start += seconds;
    _duration += seconds;
    _lastStart += seconds;
}

std::shared_ptr<Sequence> Sequence::Append(const TweenPtr& tween) {
    CheckOpen();
    Adopt(tween);
    Place(_duration, tween, nullptr);
    return Handle();
}

std::shared_ptr<Sequence> Sequence::Join(const TweenPtr& tween) {
    CheckOpen();
    Adopt(tween);
    Place(_lastStart, tween, nullptr);
    return Handle();
}

std::shared_ptr<Sequence> Sequence::Prepend(const TweenPtr& tween) {
    CheckOpen();
    Adopt(tween);
    ShiftAll(tween->Span());
    Place(0, tween, nullptr);
    return Handle();
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, const TweenPtr& tween) {
    CheckOpen();
    // Checked before Adopt, so a bad position does not leave the tween tied to this sequence.
    double at = CheckedTime(atPosition, "An insert position");
    Adopt(tween);
    Place(at, tween, nullptr);
    return Handle();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    CheckOpen();
    double interval = CheckedTime(seconds, "An interval");
    // A Join after an interval starts with the interval, not after it: at _duration 2, adding 1
    // second gives _lastStart 2 and _duration 3.
    _lastStart = _duration;
    _duration += interval;
    return Handle();
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
    CheckOpen();
    ShiftAll(CheckedTime(seconds, "An interval"));
    _lastStart = 0;
    return Handle();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(TweenCallback callback) {
    CheckOpen();
    if (!callback) throw System::ArgumentNullException("A sequence callback is empty");
    Place(_duration, nullptr, std::move(callback));
    return Handle();
}

std::shared_ptr<Sequence> Sequence::PrependCallback(TweenCallback callback) {
    CheckOpen();
    if (!callback) throw System::ArgumentNullException("A sequence callback is empty");
    Place(0, nullptr, std::move(callback));
    return Handle();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    CheckOpen();
    double at = CheckedTime(atPosition, "An insert position");
    if (!callback) throw System::ArgumentNullException("A sequence callback is empty");
    Place(at, nullptr, std::move(callback));
    return Handle();
}

void Sequence::Startup() {
    // Insert and Prepend store entries out of time order, while RenderChildren walks by index. The
    // stable sort keeps entries with equal starts in the order they were added.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

bool Sequence::RenderSegment(std::int64_t loop, double from, double to, bool callbacks,
                             std::uint64_t version) {
    const double duration = _duration;
    auto timeline = [&](double t) {
        // Odd yoyo loops run mirrored, so in a 4 second sequence local time 1 reads as 3. Easing
        // comes after the mirroring, and the clamp keeps overshooting curves inside the sequence.
        if (_loopType == LoopType::Yoyo && loop % 2 == 1) t = duration - t;
        if (duration > 0 && (_easeFunction || _ease != Ease::Linear))
            t = std::clamp(duration * static_cast<double>(EaseAt(static_cast<float>(t / duration))), 0.0,
                           duration);
        return t;
    };
    const double a = timeline(from);
    const double b = timeline(to);
    // The range in RenderChildren leaves out its start, so a fresh forward pass asks for it once;
    // otherwise a callback at exactly 0 would be missed.
    const bool includeFrom = _fresh && b >= a;
    if (b >= a) _fresh = false;
    return RenderChildren(a, b, callbacks, includeFrom, version);
}

void Sequence::EnterLoop(std::int64_t, bool forward) {
    if (_loopType == LoopType::Yoyo) return;
    // Restarting loops begin again from the start state of every part.
    if (forward) {
        // Puts the parts back to their start silently; _fresh then lets callbacks at 0 fire again
        // in the new loop.
        RenderChildren(_duration, 0, false, false, _version);
        _fresh = true;
    } else {
        RenderChildren(0, _duration, false, true, _version);
    }
}

bool Sequence::RenderChildren(double from, double to, bool callbacks, bool includeFrom,
                              std::uint64_t version) {
    if (to >= from) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry& entry = _entries[i];
            if (to + kSnap < entry.start) continue;
            if (entry.tween) {
                TweenPtr child = entry.tween;  // a callback may kill this sequence and drop its parts
                child->MoveAsChild(std::clamp(to - entry.start, 0.0, child->Span()), callbacks);
            } else if (callbacks &&
                       (entry.start > from + kSnap || (includeFrom && entry.start >= from - kSnap))) {
                // A callback at 2 fires on the move from 1 to 2 and not again on the move from 2
                // to 3. The copy keeps it alive if it kills the sequence and so empties _entries.
                auto callback = entry.callback;
                callback();
            }
            if (!SameCourse(version)) return false;
        }
    } else {
        // Going back, later parts are undone first, so earlier ones have the last word on a shared
        // property. Here the range includes to and leaves out from.
        for (std::size_t i = _entries.size(); i-- > 0;) {
            const Entry& entry = _entries[i];
            if (entry.tween) {
                if (!entry.tween->_started) continue;
                TweenPtr child = entry.tween;
                child->MoveAsChild(std::clamp(to - entry.start, 0.0, child->Span()), callbacks);
            } else if (callbacks && entry.start >= to - kSnap && entry.start < from - kSnap) {
                auto callback = entry.callback;
                callback();
            }
            if (!SameCourse(version)) return false;
        }
    }
    return true;
}

void Sequence::KillChildren(bool callbacks) {
    // Dropping the parts releases what their callbacks captured.
    auto entries = std::move(_entries);
    _entries.clear();
    // KillInternal is used because Kill ignores a tween that has a parent. _entries is already
    // empty, so a kill callback that leads back here finds nothing to kill twice.
    for (auto& entry : entries)
        if (entry.tween) entry.tween->KillInternal(callbacks);
}

}  // namespace Tween

namespace Tween {

void Sequence::AbandonChildren() {
    auto entries = std::move(_entries);
    _entries.clear();
    for (auto& entry : entries)
        if (entry.tween && entry.tween->_active) entry.tween->Abandon();
}

}  // namespace Tween
