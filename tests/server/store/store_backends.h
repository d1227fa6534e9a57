#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "server/store/Store.h"
#include "server/store/sqlite/SqliteMigrations.h"

namespace veltrino::server::testing {

// Fresh, empty data of one store kind for one test: a SQLite file in a temporary folder, or a
// schema of its own in the test PostgreSQL cluster. Each open() is a separate store on the same
// data, as a second service process would be.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    virtual std::unique_ptr<Store> open() = 0;
    virtual std::unique_ptr<Store> open(std::span<const Migration> steps) = 0;
    virtual std::span<const Migration> migrations() const = 0;
};

std::unique_ptr<StoreBackend> makeSqliteBackend();
// Null when there is no test cluster (VELTRINO_TEST_POSTGRES names none); the reason in `why`.
std::unique_ptr<StoreBackend> makePostgresBackend(std::string& why);

// The test's backend by name ("sqlite" or "postgresql"), for the suites run against both.
std::unique_ptr<StoreBackend> makeBackend(const std::string& name, std::string& why);

inline const auto kStoreKinds = ::testing::Values(std::string("sqlite"), std::string("postgresql"));
inline std::string storeKindName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// A case run against each store kind with one store open on fresh data; skipped where that kind
// cannot run here. A fixture that needs more calls this SetUp first and stops if it skipped.
class OpenStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<StoreBackend> backend;
    std::unique_ptr<Store> store;

    void SetUp() override {
        std::string why;
        backend = makeBackend(GetParam(), why);
        if (!backend) GTEST_SKIP() << why;
        store = backend->open();
    }
};

}  // namespace veltrino::server::testing
