#pragma once
// The containers the navigators keep their screens in. Each entry gets a fresh random GUID key
// (36 characters with hyphens); nothing looks entries up by it.
#include <deque>
#include <string>
#include <vector>

#include "engine/objects/ref.h"
#include "ui/navigation/queue_screen.h"
#include "ui/navigation/stack_screen.h"

namespace Zorbin::Navigation {

std::string NewScreenKey();

struct ScreensStackItem {
    std::string Key;
    Engine::Ref<StackScreen> Screen;
};

// Last in, first out.
class ScreensStack {
  public:
    int Count() const noexcept { return static_cast<int>(_stack.size()); }
    // The top item, or null when empty.
    const ScreensStackItem* Current() const { return _stack.empty() ? nullptr : &_stack.back(); }
    void Push(Engine::Ref<StackScreen> screen);
    // Throws System::InvalidOperationException "Stack empty." when empty.
    Engine::Ref<StackScreen> Pop();
    // Every held screen, top first; the stack is empty afterwards.
    std::vector<Engine::Ref<StackScreen>> Reset();
    bool Contains(const Engine::Ref<StackScreen>& screen) const;

  private:
    std::vector<ScreensStackItem> _stack;
};

struct ScreensQueueItem {
    std::string Key;
    Engine::Ref<QueueScreen> Screen;
};

// First in, first out.
class ScreensQueue {
  public:
    int Count() const noexcept { return static_cast<int>(_queue.size()); }
    // The head item, or null when empty.
    const ScreensQueueItem* Current() const { return _queue.empty() ? nullptr : &_queue.front(); }
    void Enqueue(Engine::Ref<QueueScreen> screen);
    // Throws System::InvalidOperationException "Queue empty." when empty.
    Engine::Ref<QueueScreen> Dequeue();
    // Takes out the first entry of the screen wherever it stands; false when it is not queued.
    bool Remove(const Engine::Ref<QueueScreen>& screen);
    // The position of the screen's first entry (0: the head), or -1.
    int IndexOf(const Engine::Ref<QueueScreen>& screen) const;

  private:
    std::deque<ScreensQueueItem> _queue;
};

}  // namespace Zorbin::Navigation
