/*
 * Runs the test-postgres script to start a cluster in a temporary folder, reads its address from
 * the uri file there, and stops it on destruction.
 */
#include "tests/support/live/PrivateCluster.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace veltrino::server::testing {

PrivateCluster::PrivateCluster(bool durable) {
    script("start", durable ? " durable" : "");
    std::ifstream in(handle_ / "cluster" / "uri");
    std::getline(in, uri_);
}

PrivateCluster::~PrivateCluster() {
    // An exception leaving a destructor would end the whole test process, so a failed stop is
    // swallowed.
    try {
        script("stop", "");
    } catch (const std::runtime_error&) {
    }
}

void PrivateCluster::run(const std::string& command) const { script(command, ""); }

void PrivateCluster::script(const std::string& command, const std::string& after) const {
    // The single quotes keep a folder path with spaces as one shell argument.
    const std::string line = std::string(VELTRINO_TEST_POSTGRES_SCRIPT) + " " + command + " '" +
                             (handle_ / "cluster").string() + "'" + after + " >/dev/null";
    if (std::system(line.c_str()) != 0) throw std::runtime_error("test-postgres " + command + " failed");
}

}  // namespace veltrino::server::testing
