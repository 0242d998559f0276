#pragma once
// The platform log: info, warning and error lines fan out to every registered sink (stderr, the log
// file, the in-memory ring behind the on-screen viewer, a test capture). Message texts are the
// caller's; the log adds nothing to them, so tests can compare them exactly.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The text with every control character written as an escape ("\n", "\r", "\t", "\x1b"), so a
// quoted value (a stored text, a setting) can never end a log line early and forge the next one.
std::string EscapeControls(std::string_view text);

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // The sinks of the runtime on this thread; not owned: a sink removes itself before it dies.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

// Writes "[level] text" to a stream, stderr unless told otherwise. Registered by the executables,
// not by tests.
class StreamLogSink final : public LogSink {
 public:
  explicit StreamLogSink(LogLevel minimum = LogLevel::Info, std::ostream& out = std::cerr) : minimum_(minimum), out_(out) {}
  void Write(LogLevel level, std::string_view text) override;

 private:
  LogLevel minimum_;
  std::ostream& out_;
};

// Appends "YYYY-MM-DD HH:MM:SS [level] text" lines to a file in the data directory, the time read from the
// installed wall clock (a scripted run logs its own time). A line that would take the file past
// `maxBytes` first moves it to "<path>.1", replacing the one before, so the log never holds more than
// about twice the limit on disk.
class FileLogSink final : public LogSink {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

  explicit FileLogSink(const std::filesystem::path& path, std::uintmax_t maxBytes = kDefaultMaxBytes);
  bool IsOpen() const { return file_.is_open(); }
  void Write(LogLevel level, std::string_view text) override;

 private:
  void Rotate();

  std::filesystem::path path_;
  std::uintmax_t maxBytes_;
  std::uintmax_t size_ = 0;
  std::ofstream file_;
};

// Keeps the last `capacity` lines for the on-screen log viewer.
class RingLogSink final : public LogSink {
 public:
  explicit RingLogSink(std::size_t capacity = 200) : capacity_(capacity) {}
  void Write(LogLevel level, std::string_view text) override;
  const std::deque<LogLine>& Lines() const { return lines_; }
  // Bumped on every write so a viewer redraws only when something changed.
  std::size_t Revision() const { return revision_; }

 private:
  std::size_t capacity_;
  std::size_t revision_ = 0;
  std::deque<LogLine> lines_;
};

// Collects lines while it lives; tests assert on exact messages with it.
class LogCapture final : public LogSink {
 public:
  LogCapture() { Log::AddSink(this); }
  ~LogCapture() override { Log::RemoveSink(this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view text) override { lines_.push_back({level, std::string(text)}); }
  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace engine
