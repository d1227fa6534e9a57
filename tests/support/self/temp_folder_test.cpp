#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veltrino::support {
namespace {

namespace fs = std::filesystem;

// A parameterised test's name holds '/': the folder must still sit directly in the system's
// temporary folder, so removing it leaves nothing behind.
class TempFolderNames : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderNames, SitsDirectlyInTheTemporaryFolderAndGoesWithEverythingInIt) {
    fs::path where;
    {
        const TempFolder folder;
        where = folder.path();
        EXPECT_EQ(fs::canonical(where.parent_path()), fs::canonical(fs::temp_directory_path()));
        EXPECT_NE(where.filename().string().find("TempFolderNames"), std::string::npos);
        const fs::path nested = folder.write("a/b/c.txt", "x");
        EXPECT_TRUE(fs::is_regular_file(nested));
    }
    EXPECT_FALSE(fs::exists(where));
}

INSTANTIATE_TEST_SUITE_P(Parameterised, TempFolderNames, ::testing::Values(1, 2));

TEST(TempFolder, TwoAtOnceAreDistinct) {
    const TempFolder first;
    const TempFolder second;
    EXPECT_NE(first.path(), second.path());
}

}  // namespace
}  // namespace veltrino::support
