/*
 * Holds the ordered screens behind the two navigators: a stack whose top is the back of its
 * container, and a queue whose head is the front. Each entry pairs a screen with a freshly
 * generated key. Lookups compare the identity of the references, not the keys, and taking from an
 * empty container throws.
 */
#include "ui/navigation/screens_stack.h"

#include <algorithm>
#include <random>

#include "engine/exceptions.h"

namespace Zorbin::Navigation {

// A random (version 4) GUID in its text form.
std::string NewScreenKey() {
    // One generator per thread, seeded on that thread's first use, so threads share no generator
    // state and need no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string key = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char& c : key) {
        if (c == 'x') c = "0123456789abcdef"[nibble(engine)];
        // The low two bits pick one of the four variant digits: a nibble of 14 gives 14 & 3 = 2,
        // hence 'a'. The line before cannot produce a 'y', so no character is replaced twice.
        if (c == 'y') c = "89ab"[nibble(engine) & 3];
    }
    return key;
}

void ScreensStack::Push(Engine::Ref<StackScreen> screen) {
    _stack.push_back({NewScreenKey(), std::move(screen)});
}

Engine::Ref<StackScreen> ScreensStack::Pop() {
    if (_stack.empty()) throw System::InvalidOperationException("Stack empty.");
    auto screen = std::move(_stack.back().Screen);
    _stack.pop_back();
    return screen;
}

std::vector<Engine::Ref<StackScreen>> ScreensStack::Reset() {
    std::vector<Engine::Ref<StackScreen>> screens;
    screens.reserve(_stack.size());
    // Screens come out from the top down: after pushing A, B and C the result is C, B, A.
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) screens.push_back(std::move(it->Screen));
    _stack = {};
    return screens;
}

bool ScreensStack::Contains(const Engine::Ref<StackScreen>& screen) const {
    return std::any_of(_stack.begin(), _stack.end(), [&](const ScreensStackItem& item) {
        return item.Screen.Identity() == screen.Identity();
    });
}

void ScreensQueue::Enqueue(Engine::Ref<QueueScreen> screen) {
    _queue.push_back({NewScreenKey(), std::move(screen)});
}

Engine::Ref<QueueScreen> ScreensQueue::Dequeue() {
    if (_queue.empty()) throw System::InvalidOperationException("Queue empty.");
    auto screen = std::move(_queue.front().Screen);
    _queue.pop_front();
    return screen;
}

int ScreensQueue::IndexOf(const Engine::Ref<QueueScreen>& screen) const {
    // An unassigned reference is never found, even if the queue were to hold one, so the result of
    // an empty queue's `Current()` can be passed in directly.
    if (!screen.IsAssigned()) return -1;
    auto found = std::find_if(_queue.begin(), _queue.end(), [&](const ScreensQueueItem& item) {
        return item.Screen.Identity() == screen.Identity();
    });
    return found == _queue.end() ? -1 : static_cast<int>(found - _queue.begin());
}

bool ScreensQueue::Remove(const Engine::Ref<QueueScreen>& screen) {
    const int index = IndexOf(screen);
    if (index < 0) return false;
    _queue.erase(_queue.begin() + index);
    return true;
}

}  // namespace Zorbin::Navigation
