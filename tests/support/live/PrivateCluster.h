#pragma once

#include <string>

#include "tests/support/TempFolder.h"

namespace veltrino::server::testing {

// A PostgreSQL cluster of the caller's own (scripts/test-postgres), for runs that stop or restart
// it without touching the tests that share the common one, or that need fsync on. uri() is empty
// when PostgreSQL's server is not installed.
class PrivateCluster {
public:
    // durable: fsync on, as in production, for load runs; off otherwise.
    explicit PrivateCluster(bool durable = false);
    ~PrivateCluster();
    PrivateCluster(const PrivateCluster&) = delete;
    PrivateCluster& operator=(const PrivateCluster&) = delete;

    [[nodiscard]] const std::string& uri() const { return uri_; }
    // A command of the script (restart, down, up); throws when it fails.
    void run(const std::string& command) const;

private:
    void script(const std::string& command, const std::string& after) const;

    support::TempFolder handle_;
    std::string uri_;
};

}  // namespace veltrino::server::testing
