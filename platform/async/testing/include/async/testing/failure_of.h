#pragma once
// What a task ended with, as text a test can compare: the message of its fault, "canceled",
// "no failure" once it succeeded, "pending" before it completes.
#include <exception>
#include <string>

#include "async/task.h"

namespace Async::Testing {

template <class T>
std::string FailureOf(const Task<T>& task) {
    switch (task.Status()) {
        case TaskStatus::Pending:
            return "pending";
        case TaskStatus::Succeeded:
            return "no failure";
        case TaskStatus::Canceled:
            return "canceled";
        case TaskStatus::Faulted:
            break;
    }
    try {
        (void)task.GetResult();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "a fault that is no std::exception";
    }
    return "no failure";
}

}  // namespace Async::Testing
