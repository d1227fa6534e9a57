/*
 * Opens SqliteStore on a path that cannot work and expects a StoreError, with the file's bytes
 * unchanged in one case and the path named in the message in the other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "server/store/StoreError.h"
#include "server/store/sqlite/SqliteStore.h"
#include "temp_database.h"

namespace veltrino::server {
namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SqliteMigrationTest, AFileThatIsNoDatabaseIsRefusedAndLeftUntouched) {
    testing::TempDatabase db;
    // The temporary stream closes at the end of this statement, so its 4110 bytes are on file
    // before the snapshot is taken.
    std::ofstream(db.path(), std::ios::binary) << std::string(4096, 'x') << "not a database";
    const std::string before = fileBytes(db.path());

    EXPECT_THROW(SqliteStore store(db.path()), StoreError);
    EXPECT_EQ(fileBytes(db.path()), before);
}

TEST(SqliteMigrationTest, AnUnreachablePathIsAClearError) {
    try {
        SqliteStore store("/nonexistent-folder/veltrino.db");
        FAIL() << "opened a file in a folder that does not exist";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/veltrino.db"), std::string::npos);
    }
}

}  // namespace
}  // namespace veltrino::server
