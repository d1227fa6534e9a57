/*
 * Checks that the sandbox key is created on first use, read back on the next, and refused with an
 * error when the file's content is unusable.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "server/billing/SandboxKeyFile.h"
#include "tests/support/TempFolder.h"

namespace veltrino::server {
namespace {

TEST(SandboxKeyFile, AMissingFileGetsAFreshKeyOnlyItsOwnerCanRead) {
    const support::TempFolder folder;
    // The "keys" folder is not made here, so the loader has to create it as well.
    const auto file = folder / "keys" / "sandbox.key";
    const auto made = loadOrCreateSandboxKey(file);
    // The comparison is exact: a missing owner bit fails it just as an extra group bit does.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(loadOrCreateSandboxKey(file).publicKey, made.publicKey) << "read back, not made again";
    EXPECT_NE(loadOrCreateSandboxKey(folder / "other.key").publicKey, made.publicKey) << "no key is built in";
}

TEST(SandboxKeyFile, AFileWithoutASeedIsAnErrorNamingIt) {
    const support::TempFolder folder;
    for (const char* content : {"", "not base64", "c2hvcnQ=\n"}) {
        const auto file = folder.write("sandbox.key", content);
        try {
            loadOrCreateSandboxKey(file);
            ADD_FAILURE() << "accepted " << content;
        } catch (const std::runtime_error& e) {
            // The message must hold the full path, not just the file name.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace veltrino::server
