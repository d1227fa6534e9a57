#pragma once

#include <functional>
#include <string_view>

namespace veltrino::server {

// One event per line in the service log (standard error), whole even when several threads write
// at once. Never pass secrets here: passwords, access tokens, session tokens and receipts stay out
// of the log.
void logLine(std::string_view line);

// Text: "TIME message" with control characters escaped, so a message can never start a line of its
// own. JsonLines: {"time":"…","message":"…"} per line, for log collectors.
enum class LogFormat { Text, JsonLines };
void setLogFormat(LogFormat format);

// Where the finished lines go (each without its newline); an empty sink restores standard error.
// Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

}  // namespace veltrino::server
