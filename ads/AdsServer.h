#pragma once

#include <memory>

#include "net/ListenAddress.h"

namespace veltrino::ads {

class AdsApi;

// Serves the API over HTTP on one thread, which keeps the network's state free of locks; a reward
// notice to the game service holds the others only for its bounded time-out.
class AdsServer {
public:
    // Binds at once; throws std::runtime_error with the reason when the address cannot be used.
    AdsServer(const net::ListenAddress& listen, AdsApi& api);
    ~AdsServer();
    AdsServer(const AdsServer&) = delete;
    AdsServer& operator=(const AdsServer&) = delete;

    [[nodiscard]] net::ListenAddress address() const;
    // Until SIGTERM or SIGINT.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::ads
