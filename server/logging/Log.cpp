#include "server/logging/Log.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>

namespace veltrino::server {

void logLine(std::string_view line) {
    static std::mutex mutex;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    std::string whole(stamp, length);
    whole.append(line);
    whole.push_back('\n');
    const std::lock_guard lock(mutex);
    std::cerr << whole << std::flush;
}

}  // namespace veltrino::server
