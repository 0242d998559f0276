/*
 * Passes each log line to the sinks registered in the current runtime, in the order they were
 * added. The stream, file and ring sinks escape control characters themselves, while a capture
 * keeps the raw text. The file sink also tracks its size and rotates before a line would pass its
 * limit.
 */
#include "engine/platform/log.h"

#include <algorithm>
#include <iostream>

#include "engine/runtime/runtime.h"
#include "engine/time/wall_clock.h"

namespace engine {

namespace {
std::vector<LogSink*>& Sinks() { return Runtime::Current().logSinks; }
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and get escaped; as
    // unsigned they pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  // Copy: a sink may add or remove sinks while it writes (a capture ending inside a callback).
  const std::vector<LogSink*> sinks = Sinks();
  for (LogSink* sink : sinks) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

// Drops every entry for the sink, even if it was added twice.
void Log::RemoveSink(LogSink* sink) { std::erase(Sinks(), sink); }

void StreamLogSink::Write(LogLevel level, std::string_view text) {
  if (level < minimum_) return;
  out_ << '[' << LogLevelName(level) << "] " << EscapeControls(text) << '\n';
}

FileLogSink::FileLogSink(const std::filesystem::path& path, std::uintmax_t maxBytes)
    : path_(path), maxBytes_(maxBytes), file_(path, std::ios::app) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path_, ec);
  // The file is opened for appending, so bytes already in it count towards the limit.
  size_ = ec ? 0 : size;
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
  if (!file_) return;
  std::string line = WallClock::CurrentNow().ToString();
  line += " [";
  line += LogLevelName(level);
  line += "] ";
  line += EscapeControls(text);
  line += '\n';
  // With a limit of 100 and 80 bytes written, a 20-byte line still fits and a 21-byte one rotates
  // first. An empty file never rotates, so an overlong line is written whole.
  if (size_ > 0 && size_ + line.size() > maxBytes_) Rotate();
  if (!file_) return;
  file_ << line;
  file_.flush();
  size_ += line.size();
}

void FileLogSink::Rotate() {
  file_.close();
  std::error_code ec;
  std::filesystem::rename(path_, path_.string() + ".1", ec);
  // Should the move fail, starting afresh still keeps the disk from filling.
  file_.open(path_, std::ios::trunc);
  size_ = 0;
}

void RingLogSink::Write(LogLevel level, std::string_view text) {
  lines_.push_back({level, EscapeControls(text)});
  while (lines_.size() > capacity_) lines_.pop_front();
  ++revision_;
}

// Compares the whole unescaped text, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& line) { return line.level == level && line.text == text; });
}

std::size_t LogCapture::Count(LogLevel level) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace engine
