/*
 * Sends log messages and exception reports to a shared list of sinks, or to stderr while that list
 * is empty. The Debug functions prepare the text and hand it to one internal Write, which copies
 * the list under a mutex and calls the sinks once the lock is released. LogCapture keeps a sink of
 * its own registered for its lifetime, so messages logged meanwhile collect there and do not reach
 * stderr.
 */
#include "engine/log.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

#include "engine/console_text.h"

namespace Engine {

namespace {
std::mutex g_sinksMutex;
// A function-local static is built on first use, so sinks can be added while other globals are
// still being initialised. Callers hold g_sinksMutex whenever they touch the list.
std::vector<std::shared_ptr<ILogSink>>& Sinks() {
    static std::vector<std::shared_ptr<ILogSink>> sinks;
    return sinks;
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Write(LogType type, std::string_view message) {
    LogEntry entry{type, std::string(message)};
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        std::lock_guard lock(g_sinksMutex);
        // The copied pointers keep each sink alive, and a sink may itself log or change the list
        // without deadlocking on the mutex. A sink removed meanwhile can still receive this one
        // entry.
        sinks = Sinks();
    }
    if (sinks.empty()) {
        static const bool terminal = ::isatty(STDERR_FILENO) == 1;
        std::fprintf(stderr, "%s: %s\n", Label(type), ConsoleText(entry.message, terminal).c_str());
        return;
    }
    for (auto& sink : sinks) sink->Write(entry);
}

std::string TypeName(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    // On failure the demangler returns null and the raw type name is used; freeing null is
    // harmless.
    std::string out = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return out;
}
}  // namespace

namespace Debug {

void Log(std::string_view message) {
    Write(LogType::Log, message);
}
void LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void LogError(std::string_view message) {
    Write(LogType::Error, message);
}

std::string Describe(std::exception_ptr error) {
    if (!error) return "(no exception)";
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again here to reach its
        // type and text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return TypeName(e) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogException(std::exception_ptr error) {
    Write(LogType::Exception, Describe(error));
}
void LogException(const std::exception& error) {
    Write(LogType::Exception, TypeName(error) + ": " + error.what());
}

void AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(g_sinksMutex);
    Sinks().push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    std::lock_guard lock(g_sinksMutex);
    // Erases every entry holding this pointer, so a sink added twice goes in one call and an
    // unknown one changes nothing.
    std::erase(Sinks(), sink);
}

}  // namespace Debug

class LogCapture::Sink final : public ILogSink {
  public:
    void Write(const LogEntry& entry) override {
        // Sinks are called outside the list's lock, so two logging threads can arrive here
        // together.
        std::lock_guard lock(mutex);
        entries.push_back(entry);
    }
    std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    Debug::AddSink(_sink);
}
LogCapture::~LogCapture() {
    Debug::RemoveSink(_sink);
}

const std::vector<LogEntry>& LogCapture::Entries() const {
    return _sink->entries;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : _sink->entries)
        if (e.type == type) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    // An empty fragment matches any entry, yet the result is still false when nothing was
    // captured.
    return std::any_of(_sink->entries.begin(), _sink->entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    return std::any_of(_sink->entries.begin(), _sink->entries.end(), [&](const LogEntry& e) {
        return e.type == type && e.message.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    _sink->entries.clear();
}

}  // namespace Engine
