/*
 * Turns a message into one finished line and hands it to the sink, or to standard error when none
 * is set. The stamp and text are built without the lock; the mutex covers just the output and the
 * swapping of sinks, which keeps lines whole.
 */
#include "server/logging/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace veltrino::server {
namespace {

std::atomic<LogFormat> format{LogFormat::Text};
std::mutex sinkMutex;
LogSink sink;  // guarded by sinkMutex

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // The reentrant form is needed because several threads may be making stamps at once.
    gmtime_r(&now, &utc);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return {stamp, length};
}

std::string textLine(const std::string& stamp, std::string_view message) {
    std::string line = stamp;
    line.push_back(' ');
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        // Doubling backslashes keeps escapes unambiguous: a real newline becomes \x0a, while those
        // four characters typed in a message become \\x0a.
        if (c == '\\') {
            line += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line.push_back(c);
        }
    }
    return line;
}

std::string jsonLine(const std::string& stamp, std::string_view message) {
    const nlohmann::json event{{"time", stamp}, {"message", message}};
    // Messages may quote outside bytes that are not UTF-8; they are replaced, never refused.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void logLine(std::string_view line) {
    const std::string stamp = utcStamp();
    const std::string whole =
        format.load() == LogFormat::JsonLines ? jsonLine(stamp, line) : textLine(stamp, line);
    // The sink runs with this lock held, so it must not call logLine or setLogSink itself.
    const std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(whole);
        return;
    }
    std::cerr << whole << '\n' << std::flush;
}

void setLogFormat(LogFormat next) { format.store(next); }

LogSink setLogSink(LogSink next) {
    // Waits for a line being written, so once this returns the old sink is no longer in use by
    // logLine.
    const std::lock_guard lock(sinkMutex);
    return std::exchange(sink, std::move(next));
}

}  // namespace veltrino::server
