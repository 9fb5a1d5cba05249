/*
 * Carries a task from pending to its outcome and tells its waiters. The setters here only store
 * _error and _outcome; Publish then makes the status visible and resumes the waiters, so it must
 * come after a setter. A state that loses its last producer before completing is abandoned
 * instead, and its waiters get OnAbandoned. A fault that was not observed is reported, with
 * _observed guarding against a second report.
 */
#include "async/detail/task_state.h"

#include "async/exceptions.h"
#include "async/main_thread.h"
#include "async/unobserved.h"

namespace Async::Detail {

StateBase::~StateBase() {
    if (Status() == TaskStatus::Faulted && !_observed) ReportUnobservedException(_error);
}

void* AllocateBlock(std::size_t size) {
    return ::operator new(size);
}

// Inside a frame the state shares its block with other data, so the destructor is run by hand and
// the block freed separately, which needs the state to lie at the start of the block.
void StateBase::Destroy() noexcept {
    if (!_inFrame) {
        delete this;
        return;
    }
    this->~StateBase();
    ::operator delete(static_cast<void*>(this));
}

// Rethrows to sort by type: an OperationCanceledException becomes Canceled, anything else Faulted.
// The error must not be null, since rethrowing a null pointer is undefined.
void StateBase::SetFailure(std::exception_ptr error) noexcept {
    _error = std::move(error);
    try {
        std::rethrow_exception(_error);
    } catch (const OperationCanceledException&) {
        _outcome = TaskStatus::Canceled;
    } catch (...) {
        _outcome = TaskStatus::Faulted;
    }
}

void StateBase::SetCanceled() noexcept {
    _error = std::make_exception_ptr(OperationCanceledException());
    _outcome = TaskStatus::Canceled;
}

void StateBase::Publish() noexcept {
    _status.store(_outcome, std::memory_order_release);
    if (_outcome == TaskStatus::Faulted && _forgotten && !_observed) {
        _observed = true;
        ReportUnobservedException(_error);
    }
    if (!_head) return;
    AddRef();  // a resumed waiter may drop the last handle
    // Reads the head afresh on each turn and unlinks before the call, because OnCompleted may
    // destroy the waiter or take others off the list.
    while (Waiter* waiter = _head) {
        RemoveWaiter(waiter);
        waiter->OnCompleted();
    }
    Release();
}

void StateBase::PublishFromAnyThread() {
    if (MainThread::IsMainThread()) {
        Publish();
        return;
    }
    // The posted action is a producer: dropping it unrun abandons the state instead of leaking
    // its waiters.
    MainThread::Post([self = ProducerRef<StateBase>(this)] { self->Publish(); });
}

// Completion is not tested here, so callers must do it first: a waiter added after Publish has
// emptied the list is not called by it.
void StateBase::AddWaiter(Waiter* waiter) noexcept {
    if (_abandoned) {
        waiter->OnAbandoned();
        return;
    }
    waiter->_owner = this;
    waiter->_prev = _tail;
    waiter->_next = nullptr;
    if (_tail)
        _tail->_next = waiter;
    else
        _head = waiter;
    _tail = waiter;
}

void StateBase::RemoveWaiter(Waiter* waiter) noexcept {
    if (waiter->_prev)
        waiter->_prev->_next = waiter->_next;
    else
        _head = waiter->_next;
    if (waiter->_next)
        waiter->_next->_prev = waiter->_prev;
    else
        _tail = waiter->_prev;
    waiter->_owner = nullptr;
    waiter->_prev = waiter->_next = nullptr;
}

void StateBase::Abandon() noexcept {
    if (_abandoned || IsCompleted()) return;
    _abandoned = true;
    if (!_head) return;
    AddRef();
    while (Waiter* waiter = _head) {
        RemoveWaiter(waiter);
        waiter->OnAbandoned();
    }
    Release();
}

void StateBase::LostLastProducer() noexcept {
    if (MainThread::IsMainThread()) {
        Abandon();
        return;
    }
    try {
        MainThread::Post([self = Ref<StateBase>(this)] { self->Abandon(); });
    } catch (...) {
        // Out of memory while posting: the waiters stay suspended, which only leaks.
    }
}

void StateBase::RethrowIfFailed() {
    switch (Status()) {
        case TaskStatus::Pending:
            throw InvalidOperationException(
                "The task has not completed yet; await it instead of reading its result.");
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Faulted:
        case TaskStatus::Canceled:
            _observed = true;
            std::rethrow_exception(_error);
    }
}

void StateBase::Forget() noexcept {
    _forgotten = true;
    if (Status() == TaskStatus::Faulted && !_observed) {
        _observed = true;
        ReportUnobservedException(_error);
    }
}

}  // namespace Async::Detail
