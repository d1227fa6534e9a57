#pragma once

#include <memory>

#include "server/config/ServerSettings.h"

namespace veltrino::ads {

class AdsApi;

// Serves the API over HTTP on one thread, which keeps the network's state free of locks; a reward
// notice to the game service holds the others only for its bounded time-out.
class AdsServer {
public:
    // Binds at once; throws std::runtime_error with the reason when the address cannot be used.
    AdsServer(const server::ListenAddress& listen, AdsApi& api);
    ~AdsServer();
    AdsServer(const AdsServer&) = delete;
    AdsServer& operator=(const AdsServer&) = delete;

    [[nodiscard]] server::ListenAddress address() const;
    // Until SIGTERM or SIGINT.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::ads
