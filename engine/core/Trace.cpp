/*
 * Shortens overlong lines, then hands them to one process-wide sink or, while that is empty, to
 * stderr.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <string>
#include <utility>

namespace veltrino::engine {
namespace {

TraceSink& sink() {
    static TraceSink current;
    return current;
}

}  // namespace

std::string cutForTrace(std::string_view value, std::size_t keep) {
    if (value.size() <= keep) return std::string(value);
    // value[end] is the first byte dropped; stepping back off continuation bytes keeps characters
    // whole.
    std::size_t end = keep;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0U) == 0x80U) --end;
    return std::string(value.substr(0, end)) + "\u2026 (" + std::to_string(value.size()) + " bytes)";
}

void trace(std::string_view line) {
    std::string cut;
    if (line.size() > kMaxTraceLine) {
        // Room for the suffix: 12 fixed bytes plus at most 20 digits.
        cut = cutForTrace(line, kMaxTraceLine - 32);
        line = cut;
    }
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TraceSink setTraceSink(TraceSink next) { return std::exchange(sink(), std::move(next)); }

}  // namespace veltrino::engine
