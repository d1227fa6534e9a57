#pragma once

#include <functional>
#include <string_view>

namespace veltrino::engine {

// The free-form debug trace: one line per call, no levels. Goes to stderr unless a sink is set
// (tests capture it). Never pass secrets here.
void trace(std::string_view line);

using TraceSink = std::function<void(std::string_view)>;

// Replaces the sink and returns the previous one (an empty sink restores stderr).
TraceSink setTraceSink(TraceSink sink);

}  // namespace veltrino::engine
