/*
 * Hands exceptions that went unobserved to one process-wide handler, or prints them to stderr when
 * none is set. Reports from other threads are posted and reach the handler when the main thread
 * drains its queue.
 */
#include "async/unobserved.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "async/main_thread.h"

namespace Async {
namespace {

void WriteToStderr(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unobserved task exception (%s): %s\n", typeid(e).name(), e.what());
    } catch (...) {
        std::fprintf(stderr, "Unobserved task exception of a non-standard type\n");
    }
}

using Handler = std::function<void(std::exception_ptr)>;

struct HandlerSlot {
    std::mutex mutex;
    std::shared_ptr<const Handler> handler;
};

HandlerSlot& Slot() {
    static HandlerSlot* slot = new HandlerSlot;  // states may be released during exit
    return *slot;
}

void CallHandler(const std::exception_ptr& error) noexcept {
    std::shared_ptr<const Handler> handler;
    {
        HandlerSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        // Copied under the lock but called outside it, so the handler may install another one
        // without deadlock and stays alive while it runs.
        handler = slot.handler;
    }
    try {
        if (handler)
            (*handler)(error);
        else
            WriteToStderr(error);
    } catch (...) {
        // A failing handler has nowhere left to report to.
    }
}

}  // namespace

void SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    // An empty function is stored as null, which brings back the output to stderr.
    auto shared = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    HandlerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.handler = std::move(shared);
}

void ReportUnobservedException(std::exception_ptr error) noexcept {
    if (!error) return;
    if (MainThread::IsMainThread()) {
        CallHandler(error);
        return;
    }
    try {
        MainThread::Post([error] { CallHandler(error); });
    } catch (...) {
        // Posting failed, so the handler runs on this thread rather than the report being lost.
        CallHandler(error);
    }
}

}  // namespace Async
