#pragma once

#include <memory>

#include "net/ListenAddress.h"

namespace veltrino::graph {

class GraphApi;

// Serves the API over HTTP on one thread: the imitated service answers few requests, and one
// thread keeps its state free of locks.
class GraphServer {
public:
    // Binds at once; throws std::runtime_error with the reason when the address cannot be used.
    GraphServer(const net::ListenAddress& listen, GraphApi& api);
    ~GraphServer();
    GraphServer(const GraphServer&) = delete;
    GraphServer& operator=(const GraphServer&) = delete;

    [[nodiscard]] net::ListenAddress address() const;
    // Until SIGTERM or SIGINT.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltrino::graph
