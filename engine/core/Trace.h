#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace veltrino::engine {

// The free-form debug trace: one line per call, no levels. Goes to stderr unless a sink is set
// (tests capture it). Never pass secrets here. A line longer than kMaxTraceLine is cut as cutForTrace
// cuts a value.
void trace(std::string_view line);

inline constexpr std::size_t kMaxTraceLine = 2000;

// A value from outside as a trace line quotes it: whole when it is at most `keep` bytes, otherwise
// its start (whole UTF-8 characters), an ellipsis and how long it was.
[[nodiscard]] std::string cutForTrace(std::string_view value, std::size_t keep = 80);

using TraceSink = std::function<void(std::string_view)>;

// Replaces the sink and returns the previous one (an empty sink restores stderr).
TraceSink setTraceSink(TraceSink sink);

}  // namespace veltrino::engine
