#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

// The static baseline the service is set beside: nginx serving one fixed body, and wrk loading
// either of them.
namespace veltrino::server::bench {

// Whether the program is on PATH.
bool installed(const char* program);

struct WrkShape {
    int threads = 2;
    int connections = 64;
};

// wrk's requests per second and latency percentiles, the latter as wrk prints them ("1.20ms").
struct WrkResult {
    double perSecond = 0;
    double requests = 0;
    std::string p50, p90, p99;
};

// CPU seconds the process and its children (nginx's workers) have used so far. On a machine
// shared with other work the rate a server reaches says little; the CPU each reply costs it holds.
double cpuSeconds(pid_t pid);

// wrk for 5 seconds against url, with a Lua script when one is given; on the cores this process
// may use now.
WrkResult wrk(const std::string& url, const std::filesystem::path& script, WrkShape shape);

// nginx serving one file on a free port, in its own prefix folder, on the cores this process may
// use now.
class StaticServer {
public:
    StaticServer(const support::TempFolder& folder, const std::string& body, int workers);
    ~StaticServer();
    StaticServer(const StaticServer&) = delete;
    StaticServer& operator=(const StaticServer&) = delete;

    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/body"; }
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace veltrino::server::bench
