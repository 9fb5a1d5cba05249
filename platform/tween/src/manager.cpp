/*
 * Holds the tweens of one player loop in the order they were added, advances the root tweens once
 * per frame and applies controls by target or id. Killed tweens, and those taken into a sequence,
 * can stay in the list until a sweep at the end of Update, so each lookup skips entries that are
 * inactive or have a parent.
 */
#include "tween/manager.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"

namespace Tween {

TweenManager::~TweenManager() {
    // The loop is going: nothing more runs, callbacks included, and the flows waiting for a tween
    // are released.
    auto tweens = std::move(_tweens);
    // The list is empty before the first tween is abandoned, so anything released by that finds no
    // tweens here and cannot disturb the loop below.
    _tweens.clear();
    for (auto& tween : tweens)
        if (tween->_active) tween->Abandon();
}

void TweenManager::Add(const TweenPtr& tween) {
    tween->_manager = this;
    _tweens.push_back(tween);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // The count is fixed up front, so tweens added by callbacks first advance in the next frame.
    // Indexing stays valid when such an addition reallocates the vector.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenBase* tween = _tweens[i].get();
        // A nested tween is moved by its sequence; advancing it here as well would move it twice.
        if (!tween->_active || tween->_parent) continue;
        // Paused and finished tweens too: nothing keeps a tween of a dead target.
        if (!tween->TargetAlive()) {
            tween->KillInternal(false);
            continue;
        }
        if (!tween->_isPlaying) continue;
        try {
            tween->Advance(tween->_isIndependentUpdate ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& error) {
            // A throwing callback or setter costs only its own tween; the rest still advance in
            // this frame.
            Engine::Debug::LogException(error);
            tween->KillInternal(false);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
            tween->KillInternal(false);
        }
    }
    // Erasing waits until the pass is over, since it would shift the indexes and could destroy the
    // tween being advanced. Handles may outlive the entry, so the back pointer is cleared.
    if (_removed > 0) {
        _removed = 0;
        std::erase_if(_tweens, [](const TweenPtr& t) {
            if (t->_active && !t->_parent) return false;
            t->_manager = nullptr;
            return true;
        });
    }
}

template <class Match, class Action>
int TweenManager::ForEach(Match match, Action action) {
    // A snapshot: the actions run callbacks that may add or kill tweens.
    std::vector<TweenPtr> due;
    for (const auto& tween : _tweens)
        if (tween->_active && !tween->_parent && match(*tween)) due.push_back(tween);
    for (const auto& tween : due) action(*tween);
    // Counts what matched in the snapshot, even a tween that an earlier action has ended
    // meanwhile.
    return static_cast<int>(due.size());
}

int TweenManager::Kill(const void* target, bool complete) {
    // Null matches nothing, rather than being compared with the keys of tweens.
    if (!target) return 0;
    return ForEach([target](const TweenBase& t) { return t._target.Key() == target; },
                   [complete](TweenBase& t) { t.Kill(complete); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // An empty id does not select the tweens that were given none.
    return ForEach([id](const TweenBase& t) { return !t._id.empty() && t._id == id; },
                   [complete](TweenBase& t) { t.Kill(complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForEach([](const TweenBase&) { return true; }, [complete](TweenBase& t) { t.Kill(complete); });
}

int TweenManager::Complete(const void* target) {
    if (!target) return 0;
    return ForEach([target](const TweenBase& t) { return t._target.Key() == target; },
                   [](TweenBase& t) { t.Complete(); });
}

int TweenManager::Rewind(const void* target) {
    if (!target) return 0;
    return ForEach([target](const TweenBase& t) { return t._target.Key() == target; },
                   [](TweenBase& t) { t.Rewind(); });
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(_tweens.begin(), _tweens.end(), [target](const TweenPtr& t) {
        return t->_active && !t->_parent && t->_target.Key() == target;
    });
}

// The result is a snapshot of shared handles, paused tweens included, so it stays usable if the
// list changes.
std::vector<TweenPtr> TweenManager::TweensOf(const void* target) const {
    std::vector<TweenPtr> found;
    if (!target) return found;
    for (const auto& t : _tweens)
        if (t->_active && !t->_parent && t->_target.Key() == target) found.push_back(t);
    return found;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const TweenPtr& t) { return t->_active && !t->_parent; }));
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const TweenPtr& t) {
        return t->_active && !t->_parent && t->_isPlaying;
    }));
}

}  // namespace Tween
