/*
 * Sends the game's log through one spdlog logger into a fan-out sink, which hands each message to
 * the console and to every live LogCapture. The level filter that SetLogLevel changes sits on the
 * console sink alone, so captures also record what the console hides. A single holder, built on
 * first use, owns the logger and sinks; captures join the fan-out when constructed and leave it
 * when destroyed.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#include <spdlog/details/null_mutex.h>
#endif

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// In a page the browser's console is the terminal: errors show as errors there.
struct BrowserConsoleSink : spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t text;
    formatter_->format(msg, text);
    // The formatted buffer has no terminating null, which the console calls need; the console also
    // ends lines itself, so trailing breaks go.
    std::string line(text.data(), text.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (msg.level >= spdlog::level::err)
      emscripten_console_error(line.c_str());
    else if (msg.level == spdlog::level::warn)
      emscripten_console_warn(line.c_str());
    else
      emscripten_console_log(line.c_str());
  }
  void flush_() override {}
};
using ConsoleSink = BrowserConsoleSink;
#else
using ConsoleSink = spdlog::sinks::stderr_color_sink_mt;
#endif

struct LoggerHolder {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<ConsoleSink>();
  std::shared_ptr<spdlog::logger> logger;

  LoggerHolder() {
    console->set_level(spdlog::level::info);
    dist->add_sink(console);
    logger = std::make_shared<spdlog::logger>("orefall", dist);
    // With the logger at trace and the console at info, a debug line is dropped by the console but
    // still reaches captures.
    logger->set_level(spdlog::level::trace);
    // The fan-out sink passes the pattern on to the sinks it holds at this moment, so the console
    // has to be added first.
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  }
};

LoggerHolder& Holder() {
  static LoggerHolder holder;
  return holder;
}

}  // namespace

spdlog::logger& Logger() { return *Holder().logger; }

void SetLogLevel(spdlog::level::level_enum level) { Holder().console->set_level(level); }

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<LogLine> lines;
  // The base class lock serialises writers but is out of LogCapture's reach, so writers and
  // readers share this second one.
  mutable std::mutex read;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::lock_guard lock(read);
    // Stores the bare message without the pattern's time and level, copied because the payload is
    // only a view.
    lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Holder().dist->add_sink(sink_); }

LogCapture::~LogCapture() { Holder().dist->remove_sink(sink_); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(sink_->read);
  return sink_->lines;
}

bool LogCapture::Contains(std::string_view needle) const { return Count(needle) > 0; }

int LogCapture::Count(std::string_view needle) const {
  std::lock_guard lock(sink_->read);
  // Counts lines, not occurrences: a line holding the needle twice adds 1.
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const LogLine& l) {
    return l.text.find(needle) != std::string::npos;
  }));
}

int LogCapture::CountLevel(spdlog::level::level_enum level) const {
  std::lock_guard lock(sink_->read);
  return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                        [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(sink_->read);
  sink_->lines.clear();
}

}  // namespace platform
