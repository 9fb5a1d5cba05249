#pragma once
// The engine console. Messages reach the sinks unchanged: their bracketed tags and rich-text
// markup are the caller's. Standard error, where entries go while no sink is added, shows the
// markup as terminal colours on a terminal and drops it otherwise (ConsoleText).
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type;
    std::string message;
};

class ILogSink {
  public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogException(std::exception_ptr error);
void LogException(const std::exception& error);

// Text of an exception for the log: "<kind>: <message>".
std::string Describe(std::exception_ptr error);

// Sinks receive every entry; with none added, entries go to stderr.
void AddSink(std::shared_ptr<ILogSink> sink);
void RemoveSink(const std::shared_ptr<ILogSink>& sink);
}  // namespace Debug

// Records entries while it lives; for tests and for the desktop console.
class LogCapture final {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    void Clear();

  private:
    class Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace Engine
