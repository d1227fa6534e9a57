#pragma once

#include "server/logging/Log.h"
#include "tests/support/LineCapture.h"

namespace veltrino::support {

// The service log, captured for a test's lifetime (as finished lines, stamp and format included).
using LogCapture = LineCapture<server::LogSink, &server::setLogSink>;

}  // namespace veltrino::support
