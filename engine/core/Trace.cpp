/*
 * Sends each line to the current sink, or to stderr when none is set.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <string>
#include <utility>

namespace veltrino::engine {
namespace {

TraceSink& sink() {
    // Built on first use, so tracing works during static initialisation too.
    static TraceSink current;
    return current;
}

}  // namespace

void trace(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TraceSink setTraceSink(TraceSink next) { return std::exchange(sink(), std::move(next)); }

}  // namespace veltrino::engine
