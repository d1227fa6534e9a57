/*
 * Gives each instance a uniquely named schema in a shared PostgreSQL cluster, created on
 * construction and dropped on destruction. The cluster's two addresses come from one-line files in
 * a folder that the environment names, and the connection strings handed out add a search path to
 * them, so unqualified table names land in the schema.
 */
#include "tests/support/PostgresSchema.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "server/store/postgres/PgConnection.h"

namespace veltrino::server::testing {

namespace {

// An unset variable, a missing file and an empty first line all give an empty string, which
// callers read as no cluster.
std::string clusterFile(const char* name) {
    const char* handle = std::getenv("VELTRINO_TEST_POSTGRES");
    if (handle == nullptr || *handle == '\0') return {};
    std::ifstream in(std::string(handle) + "/" + name);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool PostgresSchema::available(std::string& why) {
    if (!clusterFile("conninfo").empty() && !clusterFile("uri").empty()) return true;
    why = "no PostgreSQL test cluster (ctest starts one when PostgreSQL's server is installed)";
    return false;
}

PostgresSchema::PostgresSchema() : cluster_(clusterFile("conninfo")), clusterUri_(clusterFile("uri")) {
    if (cluster_.empty() || clusterUri_.empty()) throw std::runtime_error("no PostgreSQL test cluster");
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates instances
    // within one.
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(std::random_device{}() % 100000);
    PgConnection(cluster_).exec("CREATE SCHEMA " + name_);
}

PostgresSchema::~PostgresSchema() {
    try {
        PgConnection(cluster_).exec("DROP SCHEMA " + name_ + " CASCADE");
    } catch (const StoreError&) {
    }
}

std::string PostgresSchema::conninfo() const { return cluster_ + " options=-csearch_path=" + name_; }

// Appending with '&' needs a cluster URI that already has a query part; %3D is the '=' inside the
// option's value.
std::string PostgresSchema::uri() const { return clusterUri_ + "&options=-csearch_path%3D" + name_; }

}  // namespace veltrino::server::testing
