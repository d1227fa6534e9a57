#pragma once

#include "engine/core/Trace.h"
#include "tests/support/LineCapture.h"

namespace veltrino::support {

// The engine's debug trace, captured for a test's lifetime.
using TraceCapture = LineCapture<engine::TraceSink, &engine::setTraceSink>;

}  // namespace veltrino::support
