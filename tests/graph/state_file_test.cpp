/*
 * Checks how StateFile keeps tokens and posts on disk. open() fills a Grants and a Feed from the
 * file and writes the file anew; after that, appendToken and appendPost add one line per change.
 * The caller changes Grants or Feed first and then passes the changed value on to be appended.
 * Besides reading the state back, the tests look at the raw bytes, the line count and the inode.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "graph/StateFile.h"
#include "tests/support/TempFolder.h"

namespace veltrino::graph {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Tells whether a path still names the same file: renaming a new file over the old one would
// change the inode, appending does not.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_ino;
}

// The order of the members matters, as grants is initialized from clock. The clock stands still,
// so whether a token has expired does not depend on the day the test runs.
struct Kept {
    Clock clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)); };
    Grants grants{clock, std::chrono::hours(1)};
    Feed feed;
};

TEST(StateFile, EachChangeIsAppendedAndEveryOneIsReadBack) {
    const support::TempFolder folder;
    const auto file = folder.path() / "state.json";
    {
        Kept kept;
        StateFile state(file);
        state.open(kept.grants, kept.feed);
        // The code is redeemed with the same "42" and "r" it was issued for; the dereference
        // relies on that succeeding.
        const std::string token = *kept.grants.redeem(kept.grants.issueCode("100001", "42", "r"), "42", "r");
        state.appendToken(token, kept.grants.tokens().at(token));
        const std::string start = contentOf(file);
        const auto inode = inodeOf(file);
        for (int i = 0; i < 50; ++i) {
            const Post& post =
                kept.feed.add(Post{"", "100001", "100001", {{"message", std::to_string(i)}}, i});
            state.appendPost(post);
        }
        // A revocation is appended as one more line for the same token, and the later line wins on
        // reading: below, one token comes back, and it is revoked.
        for (const std::string& revoked : kept.grants.revoke(token))
            state.appendToken(revoked, kept.grants.tokens().at(revoked));
        const std::string end = contentOf(file);
        EXPECT_EQ(end.substr(0, start.size()), start) << "nothing written is written again";
        EXPECT_EQ(inodeOf(file), inode) << "the file is not replaced";
        // One line from open(), one for the token, 50 for the posts and one for the revocation: 1
        // + 1 + 50 + 1 = 53.
        EXPECT_EQ(std::count(end.begin(), end.end(), '\n'), 53);
    }
    // A crash in the middle of an append leaves part of a line: it is dropped.
    std::ofstream(file, std::ios::app) << R"({"post": {"id": "cut)";
    // Starts out empty, so what it holds after open() was read from the file.
    Kept again;
    StateFile(file).open(again.grants, again.feed);
    ASSERT_EQ(again.feed.all().size(), 50u);
    EXPECT_EQ(again.feed.all().back().fields.at("message"), "49");
    ASSERT_EQ(again.grants.tokens().size(), 1u);
    EXPECT_TRUE(again.grants.tokens().begin()->second.revoked);
    const std::string rewritten = contentOf(file);
    EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), '\n'), 1) << "written anew at start";
}

TEST(StateFile, AFileOfTheWholeStateAsOneObjectStillReads) {
    const support::TempFolder folder;
    const auto file = folder.write(
        "state.json",
        R"({"tokens": {"t1": {"person": "100002", "app": "42", "expires": 1900000000, "revoked": false}},)"
        R"( "posts": [{"id": "p1", "from": "100002", "to": "100002", "fields": {"message": "hi"}, "created": 5}]})");
    Kept kept;
    StateFile state(file);
    state.open(kept.grants, kept.feed);
    // The token expires at 1,900,000,000 and the fixed clock says 1,800,000,000, so it is still
    // good.
    EXPECT_EQ(kept.grants.check("t1").personId, "100002");
    ASSERT_EQ(kept.feed.all().size(), 1u);
    EXPECT_EQ(kept.feed.all()[0].fields.at("message"), "hi");

    // In the first text the bad line has a good one after it, so it cannot be an append that was
    // cut short; unlike a partial last line, it must throw.
    for (const char* damaged : {"{\"tokens\": {}, \"posts\": []}\nnot json\n{}\n", "not json"}) {
        folder.write("damaged.json", damaged);
        Kept other;
        EXPECT_THROW(StateFile(folder.path() / "damaged.json").open(other.grants, other.feed),
                     std::runtime_error)
            << damaged;
    }
}

}  // namespace
}  // namespace veltrino::graph
