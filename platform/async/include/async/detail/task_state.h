#pragma once
// The shared state behind a task: its outcome, the waiters to resume, and two kinds of references.
//
// Every handle holds a reference that keeps the memory alive. Handles that can still complete the
// state (completion sources, a result posted from another thread) also hold a producer reference.
// When the last producer goes while the state is still pending, nothing can complete it any more:
// it is abandoned, and each waiter is told so (a suspended coroutine is destroyed, which releases
// what it produces in turn).
//
// A coroutine frame or a scheduled wait shares one allocation with its state, the state first. It
// is the state's only producer and holds one memory reference, dropped when it is freed; the block
// goes with the last reference, so the outcome outlives the frame or the wait.
//
// Waiters are added, resumed and abandoned on the main thread only. Other threads may claim the
// completion and drop references; the rest of their work is posted to the main thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace Async {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

class StateBase;

// Something waiting for a state to settle, linked into the state's list without allocating.
class Waiter {
  public:
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    virtual void OnCompleted() noexcept = 0;
    // The state can never complete. A coroutine waiter destroys its frame here.
    virtual void OnAbandoned() noexcept = 0;

  protected:
    Waiter() = default;
    ~Waiter() { Unlink(); }
    void Unlink() noexcept;

  private:
    friend class StateBase;
    StateBase* _owner = nullptr;
    Waiter* _prev = nullptr;
    Waiter* _next = nullptr;
};

class StateBase {
  public:
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    void AddRef() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        // The last reference cannot be copied by anyone else, so it goes without a locked operation.
        if (_refs.load(std::memory_order_acquire) == 1 || _refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Destroy();
    }
    // A reference taken before the state is shared with anything, so no other thread can race it.
    void AddRefUnshared() noexcept {
        _refs.store(_refs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void AddProducer() noexcept { _producers.fetch_add(1, std::memory_order_relaxed); }
    void ReleaseProducer() noexcept {
        if (_producers.fetch_sub(1, std::memory_order_acq_rel) == 1 && Status() == TaskStatus::Pending)
            LostLastProducer();
    }

    TaskStatus Status() const noexcept { return _status.load(std::memory_order_acquire); }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
    bool IsAbandoned() const noexcept { return _abandoned; }

    // The first caller, from any thread, gets to complete the state.
    bool TryClaim() noexcept { return !_claimed.exchange(true, std::memory_order_acq_rel); }

    // Set the outcome before publishing it. OperationCanceledException makes the state Canceled.
    void SetFailure(std::exception_ptr error) noexcept;
    void SetCanceled() noexcept;

    // Makes the outcome visible and resumes the waiters in the order they came.
    void Publish() noexcept;
    // Publishes at once on the main thread, else posts the publication to it.
    void PublishFromAnyThread();

    // Main thread. A waiter added to an abandoned state is abandoned at once.
    void AddWaiter(Waiter* waiter) noexcept;
    void Abandon() noexcept;

    // Throws the failure (marking it observed), or InvalidOperationException while pending.
    void RethrowIfFailed();
    void Forget() noexcept;
    void ForgetQuietly() noexcept { _observed = true; }

    // The coroutine frame computing a frame state. Its destruction before an outcome was set
    // abandons the state; the frame's memory reference goes when the frame is freed, unless
    // KeepFrameReference took it over (so that the state can publish after the frame is gone).
    void FrameDestroyed() noexcept {
        if (_outcome == TaskStatus::Pending) LostLastProducer();
    }
    void KeepFrameReference() noexcept { _frameReferenceKept = true; }
    void FrameFreed() noexcept {
        if (!_frameReferenceKept) Release();
    }

  protected:
    StateBase() = default;
    explicit StateBase(bool inFrame) noexcept : _refs(1), _inFrame(inFrame) {}
    virtual ~StateBase();
    void MarkSucceeded() noexcept { _outcome = TaskStatus::Succeeded; }

  private:
    void LostLastProducer() noexcept;
    void RemoveWaiter(Waiter* waiter) noexcept;
    void Destroy() noexcept;
    friend class Waiter;

    std::atomic<std::uint32_t> _refs{0};
    std::atomic<std::uint32_t> _producers{0};
    std::atomic<bool> _claimed{false};
    std::atomic<TaskStatus> _status{TaskStatus::Pending};
    TaskStatus _outcome = TaskStatus::Pending;
    bool _abandoned = false;
    bool _observed = false;
    bool _forgotten = false;
    bool _inFrame = false;
    bool _frameReferenceKept = false;
    std::exception_ptr _error;
    Waiter* _head = nullptr;
    Waiter* _tail = nullptr;
};

inline void Waiter::Unlink() noexcept {
    if (_owner) _owner->RemoveWaiter(this);
}

// The memory for a state and what shares its allocation. Out of line, so that the compiler does not
// pair the frame's own deallocation with this allocation and call them mismatched.
void* AllocateBlock(std::size_t size);

// Where a coroutine frame sits behind the state of type S that shares its allocation.
template <class S>
struct FrameLayout {
    static_assert(alignof(S) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr std::size_t FrameOffset = (sizeof(S) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                               __STDCPP_DEFAULT_NEW_ALIGNMENT__ *
                                               __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // One allocation for a state (with its frame's memory reference) and a frame; gives the frame.
    static void* Allocate(std::size_t frameSize) {
        void* block = AllocateBlock(FrameOffset + frameSize);
        ::new (block) S(true);
        return static_cast<std::byte*>(block) + FrameOffset;
    }
    static S* StateOf(void* frame) noexcept {
        return std::launder(reinterpret_cast<S*>(static_cast<std::byte*>(frame) - FrameOffset));
    }
};

template <class T>
class TaskState final : public StateBase {
  public:
    TaskState() = default;
    explicit TaskState(bool inFrame) noexcept : StateBase(inFrame) {}

    template <class U>
    void SetValue(U&& value) {
        _value.emplace(std::forward<U>(value));
        MarkSucceeded();
    }
    // Copies the result out so that it can be read any number of times; a move-only result can be
    // read once.
    T GetResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>)
            return *_value;
        else
            return std::move(*_value);
    }

  private:
    std::optional<T> _value;
};

template <>
class TaskState<void> final : public StateBase {
  public:
    TaskState() = default;
    explicit TaskState(bool inFrame) noexcept : StateBase(inFrame) {}

    void SetValue() noexcept { MarkSucceeded(); }
    void GetResult() { RethrowIfFailed(); }
};

// A memory reference: keeps the state readable.
template <class S>
class Ref {
  public:
    Ref() = default;
    explicit Ref(S* state) noexcept : _p(state) {
        if (_p) _p->AddRef();
    }
    Ref(const Ref& other) noexcept : Ref(other._p) {}
    Ref(Ref&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
    // Takes over a reference already counted for it.
    static Ref Adopt(S* state) noexcept {
        Ref ref;
        ref._p = state;
        return ref;
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(_p, other._p);
        return *this;
    }
    ~Ref() {
        if (_p) _p->Release();
    }
    S* get() const noexcept { return _p; }
    S* operator->() const noexcept { return _p; }
    explicit operator bool() const noexcept { return _p != nullptr; }

  private:
    S* _p = nullptr;
};

// A producer reference: keeps the state readable and completable.
template <class S>
class ProducerRef {
  public:
    ProducerRef() = default;
    explicit ProducerRef(S* state) noexcept : _p(state) {
        if (_p) {
            _p->AddRef();
            _p->AddProducer();
        }
    }
    ProducerRef(const ProducerRef& other) noexcept : ProducerRef(other._p) {}
    ProducerRef(ProducerRef&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
    ProducerRef& operator=(ProducerRef other) noexcept {
        std::swap(_p, other._p);
        return *this;
    }
    ~ProducerRef() { reset(); }
    void reset() noexcept {
        if (S* p = std::exchange(_p, nullptr)) {
            p->ReleaseProducer();
            p->Release();
        }
    }
    S* get() const noexcept { return _p; }
    S* operator->() const noexcept { return _p; }
    explicit operator bool() const noexcept { return _p != nullptr; }

  private:
    S* _p = nullptr;
};

}  // namespace Detail
}  // namespace Async
