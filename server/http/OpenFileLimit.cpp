/*
 * Works out how many descriptors the process wants, lifts the soft limit that far if the hard
 * limit lets it, and otherwise carries on with fewer; it never lowers a limit.
 */
#include "server/http/OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "server/logging/Log.h"

namespace veltrino::server {

namespace {

// The database, its journal, the listening socket, logs and the refused connections being drained.
constexpr rlim_t reserveDescriptors = 256;

}  // namespace

void raiseOpenFileLimit(std::size_t connections) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + reserveDescriptors;
    if (limit.rlim_cur >= wanted) return;
    // For 1000 connections wanted is 1256; a hard limit of 1024 caps the raise at 1024, and the
    // shortfall is logged below.
    const rlim_t raised = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    if (raised > limit.rlim_cur) {
        limit.rlim_cur = raised;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    }
    if (limit.rlim_cur < wanted) {
        logLine("only " + std::to_string(limit.rlim_cur) + " open files are allowed, fewer than " +
                std::to_string(connections) + " connections need; accepting backs off when they run out");
    }
}

}  // namespace veltrino::server
