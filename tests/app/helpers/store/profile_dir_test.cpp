/*
 * Checks the choice of default profile folder: an absolute XDG value wins, a relative or missing
 * one gives way to .local/share under the home folder, and with neither value a relative folder
 * name is used.
 */
#include <gtest/gtest.h>

#include "app/helpers/store/ProfileDir.h"

namespace veltrino::app {
namespace {

TEST(DefaultProfileDir, FollowsTheUserDataFolderRules) {
    const struct {
        std::optional<std::string> xdg, home;
        std::filesystem::path expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/veltrino"},
        {std::nullopt, "/home/me", "/home/me/.local/share/veltrino"},
        {"relative/ignored", "/home/me", "/home/me/.local/share/veltrino"},
        {std::nullopt, std::nullopt, "veltrino-profile"},
    };
    for (const auto& c : cases) EXPECT_EQ(defaultProfileDir(c.xdg, c.home), c.expected);
}

}  // namespace
}  // namespace veltrino::app
