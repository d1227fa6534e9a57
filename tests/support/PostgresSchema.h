#pragma once

#include <string>

namespace veltrino::server::testing {

// A schema of its own in the test PostgreSQL cluster (named by the folder in VELTRINO_TEST_POSTGRES,
// which ctest's fixture fills), dropped with everything in it at the end. Each test gets empty
// tables while every test shares one cluster.
class PostgresSchema {
public:
    // Throws std::runtime_error when there is no test cluster: check available() first.
    PostgresSchema();
    ~PostgresSchema();
    PostgresSchema(const PostgresSchema&) = delete;
    PostgresSchema& operator=(const PostgresSchema&) = delete;

    // Whether a test cluster is there; when not, why holds a reason to skip with.
    static bool available(std::string& why);

    // libpq key=value parameters reaching this schema.
    [[nodiscard]] std::string conninfo() const;
    // The same as a postgresql:// URI, as --db takes it.
    [[nodiscard]] std::string uri() const;

private:
    std::string cluster_;
    std::string clusterUri_;
    std::string name_;
};

}  // namespace veltrino::server::testing
