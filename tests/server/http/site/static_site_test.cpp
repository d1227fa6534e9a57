/*
 * Asks a StaticSite for files from a temporary folder and checks status, headers and bytes of its
 * replies: types, gzip copies, revalidation, refused paths and size limits. The fixture writes the
 * files before each test, and a test then builds its own StaticSite on them, so no cached bytes
 * carry over from one test to the next. A secret file lies beside the served folder, so a path
 * that got out would show its text. The last tests use no fixture and look at a folder that is
 * missing or replaced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/http/site/HttpConditions.h"
#include "server/http/site/StaticSite.h"
#include "tests/support/Gunzip.h"
#include "tests/support/TempFolder.h"

namespace veltrino::server {
namespace {

// A reply may have no body, as a 304 does; that reads as an empty string here.
std::string text(const SharedBytes& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Compares names by exact case and returns the first match. A missing header gives an empty
// string, which is how the tests below check that one was not sent.
std::string header(const HttpReply& reply, std::string_view name) {
    for (const auto& [key, value] : reply.headers) {
        if (key == name) return value;
    }
    return {};
}

// Text that compresses well, as scripts and packed data do.
std::string compressible(std::size_t size) {
    // Numbers run from 0 to 96 and start again, so the text repeats every 97 lines. The loop goes
    // past the wanted size and the resize cuts the last line to fit.
    std::string out;
    for (int i = 0; out.size() < size; ++i)
        out += "function f" + std::to_string(i % 97) + "() { return 1; }\n";
    out.resize(size);
    return out;
}

void setModified(const std::filesystem::path& file, std::time_t when) {
    // Sets access and modification time alike, in whole seconds, the precision an HTTP date has.
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

class Site : public ::testing::Test {
protected:
    support::TempFolder outside;  // the folder around the served one, holding what must stay private
    // Built from outside, so it must be declared after it.
    std::filesystem::path root = outside / "site";
    // 300000 bytes, which the limits test needs to be over its largest file size.
    std::string script = compressible(300000);

    void SetUp() override {
        outside.write("secret.txt", "private");
        outside.write("site/index.html", "<!doctype html><title>game</title>");
        outside.write("site/veltrino.js", script);
        outside.write("site/veltrino.wasm", compressible(50000));
        outside.write("site/veltrino.data", compressible(50000));
        // Not a real picture: the type expected below comes from the file's extension, not its
        // content.
        outside.write("site/pad.png", "\x89PNG not really");
        // The content would compress well, so when it is sent without gzip, that is down to its
        // type.
        outside.write("site/tap.ogg", compressible(50000));
        outside.write("site/notes.unknownext", "x");
        outside.write("site/sub/index.html", "sub index");
        outside.write("site/.hidden", "hidden");
    }

    // The empty defaults stand for headers the client did not send.
    HttpReply get(StaticSite& site, std::string_view target, std::string_view encoding = {},
                  std::string_view ifNoneMatch = {}, std::string_view ifModifiedSince = {}) {
        return site.answer(StaticRequest{"GET", target, encoding, ifNoneMatch, ifModifiedSince});
    }
};

TEST_F(Site, ServesEachFileWithItsType) {
    StaticSite site(root);
    struct Case {
        const char* target;
        const char* type;
    };
    // A path that ends in a slash is answered with the index.html of that folder, a query is left
    // out of the lookup, and an unknown extension gets the general binary type.
    const Case cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html?v=3", "text/html; charset=utf-8"},
        {"/veltrino.js", "text/javascript; charset=utf-8"},
        {"/veltrino.wasm", "application/wasm"},
        {"/veltrino.data", "application/octet-stream"},
        {"/pad.png", "image/png"},
        {"/tap.ogg", "audio/ogg"},
        {"/notes.unknownext", "application/octet-stream"},
        {"/sub/", "text/html; charset=utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpReply reply = get(site, c.target);
        EXPECT_EQ(reply.status, 200u);
        EXPECT_EQ(reply.contentType, c.type);
        EXPECT_EQ(header(reply, "X-Content-Type-Options"), "nosniff");
        EXPECT_FALSE(reply.headOnly);
    }
    EXPECT_EQ(text(get(site, "/sub/").body), "sub index");
    EXPECT_EQ(text(get(site, "/veltrino.js").body), script);

    // The reply to HEAD still holds the body and marks it with headOnly, so its length is there to
    // announce.
    const HttpReply head = site.answer(StaticRequest{"HEAD", "/veltrino.js", {}, {}, {}});
    EXPECT_EQ(head.status, 200u);
    EXPECT_TRUE(head.headOnly);
    EXPECT_EQ(head.body->size(), script.size()) << "HEAD announces the length GET would send";
    // A missing file and a broken escape take two different refusals, 404 and 400, and both must
    // carry the mark.
    for (const char* refused : {"/missing.js", "/%zz"}) {
        EXPECT_TRUE(site.answer(StaticRequest{"HEAD", refused, {}, {}, {}}).headOnly) << "no body after HEAD";
    }
}

TEST_F(Site, CompressesForClientsThatTakeGzipOnceForEachVersion) {
    StaticSite site(root);
    const HttpReply packed = get(site, "/veltrino.js", "gzip, deflate");
    EXPECT_EQ(header(packed, "Content-Encoding"), "gzip");
    EXPECT_EQ(header(packed, "Vary"), "Accept-Encoding");
    EXPECT_LT(packed.body->size(), script.size() / 4);
    EXPECT_EQ(support::gunzip(text(packed.body)), script);

    const HttpReply plain = get(site, "/veltrino.js", "gzip;q=0");
    EXPECT_EQ(header(plain, "Content-Encoding"), "");
    EXPECT_EQ(header(plain, "Vary"), "Accept-Encoding") << "a cache between must keep both apart";
    EXPECT_EQ(text(plain.body), script);
    // With one tag for both forms, a client holding the gzip copy could be told that it matches
    // the plain one.
    EXPECT_NE(header(plain, "ETag"), header(packed, "ETag"));

    // The same bytes again, not compressed anew.
    EXPECT_EQ(get(site, "/veltrino.js", "gzip").body.get(), packed.body.get());
    // Counts what is kept for the first version, to compare with after the file has changed.
    const std::size_t held = site.cachedBytes();

    // A changed file is a new version.
    const std::string changed = compressible(200000) + "changed";
    outside.write("site/veltrino.js", changed);
    // Gives the new version a modification time of its own, so that noticing the change doesn't
    // depend on how far apart the two writes were.
    setModified(root / "veltrino.js", 1798950000);
    EXPECT_EQ(support::gunzip(text(get(site, "/veltrino.js", "gzip").body)), changed);
    // Were the old version still kept, the count could only have grown.
    EXPECT_LT(site.cachedBytes(), held) << "the old version is no longer held";

    // Already compressed types go as they are.
    const HttpReply picture = get(site, "/pad.png", "gzip");
    EXPECT_EQ(header(picture, "Content-Encoding"), "");
    // There is just one form to send, so the reply does not depend on Accept-Encoding.
    EXPECT_EQ(header(picture, "Vary"), "");
    EXPECT_EQ(header(get(site, "/tap.ogg", "gzip"), "Content-Encoding"), "");
}

TEST_F(Site, ConcurrentFirstRequestsShareOneRead) {
    StaticSite site(root);
    // Sized before the threads start: each thread writes only its own element, so no lock is
    // needed.
    std::vector<const void*> bodies(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        threads.emplace_back([&, i] { bodies[i] = get(site, "/veltrino.data", "gzip").body.get(); });
    for (auto& thread : threads) thread.join();
    // Read only after the joins. The addresses are compared and not followed, since the replies
    // that held the bodies are gone by now.
    for (const void* body : bodies) EXPECT_EQ(body, bodies.front());
}

TEST_F(Site, AnswersRevalidationWith304) {
    const std::time_t modified = 1798950000;
    // A fixed time lets the cases below ask for one second before it and one minute after it.
    setModified(root / "veltrino.js", modified);
    StaticSite site(root);
    const HttpReply first = get(site, "/veltrino.js", "gzip");
    const std::string tag = header(first, "ETag");
    EXPECT_EQ(header(first, "Last-Modified"), httpDate(modified));
    EXPECT_EQ(header(first, "Cache-Control"), "no-cache");

    struct Case {
        const char* what;
        std::string encoding;
        std::string ifNoneMatch;
        std::string ifModifiedSince;
        unsigned status;
    };
    // If-None-Match decides whenever it is sent, so a foreign tag gives 200 even with a date that
    // alone would give 304. The row without an encoding asks for the plain form, whose tag differs
    // from the gzip one. A date that can't be read counts as not sent.
    const Case cases[] = {
        {"the same tag", "gzip", tag, "", 304},
        {"the tag, weak", "gzip", "W/" + tag, "", 304},
        {"the tag in a list", "gzip", R"("old", )" + tag, "", 304},
        {"any tag", "gzip", "*", "", 304},
        {"the tag of the other encoding", "", tag, "", 200},
        {"another tag, though not modified since", "gzip", R"("old")", httpDate(modified), 200},
        {"not modified since", "gzip", "", httpDate(modified), 304},
        {"not modified since, later", "gzip", "", httpDate(modified + 60), 304},
        {"modified since", "gzip", "", httpDate(modified - 1), 200},
        {"an unreadable date", "gzip", "", "yesterday", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpReply reply = get(site, "/veltrino.js", c.encoding, c.ifNoneMatch, c.ifModifiedSince);
        EXPECT_EQ(reply.status, c.status);
        // A 304 has no body, but repeats the tag and Vary, which the client needs to match it to
        // the stored copy.
        if (c.status == 304) {
            EXPECT_EQ(reply.body, nullptr);
            EXPECT_EQ(header(reply, "ETag"), tag);
            EXPECT_EQ(header(reply, "Vary"), "Accept-Encoding");
        }
    }
}

TEST_F(Site, ReachesNothingOutsideTheFolderNorHiddenNames) {
    // Three ways out by link: to a file, to a whole folder, and by a relative path from a
    // subfolder.
    std::filesystem::create_symlink(outside / "secret.txt", root / "link.txt");
    std::filesystem::create_directory_symlink(outside.path(), root / "up");
    std::filesystem::create_symlink("../secret.txt", root / "sub" / "relative.txt");
    // Opening a pipe to read normally waits for a writer, so a request for this one could hang if
    // it were treated like a file.
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    StaticSite site(root);
    struct Case {
        const char* target;
        unsigned status;
    };
    // The escapes %2e, %2f and %5c stand for a dot, a slash and a backslash, so the path has to be
    // judged after decoding. An escaped zero byte would end a C string early and turn
    // "/index.html%00.png" into the index page. A broken escape gives 400, the other refusals 404.
    const Case cases[] = {
        {"/../secret.txt", 404},
        {"/sub/../../secret.txt", 404},
        {"/%2e%2e/secret.txt", 404},
        {"/%2E%2e%2fsecret.txt", 404},
        {"/sub/..%2f..%2fsecret.txt", 404},
        {"/..%5csecret.txt", 404},
        {"/./index.html", 404},
        {"/link.txt", 404},
        {"/up/secret.txt", 404},
        {"/up/site/index.html", 404},
        {"/sub/relative.txt", 404},
        {"/.hidden", 404},
        {"/%2ehidden", 404},
        {"/sub//index.html", 404},
        {"//etc/passwd", 404},
        {"/index.html%00.png", 404},
        {"/sub", 404},
        {"/pipe", 404},
        {"/missing.js", 404},
        {"index.html", 404},
        {"/%zz", 400},
        {"/index.html%", 400},
        {"/index.html%4", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpReply reply = get(site, c.target);
        EXPECT_EQ(reply.status, c.status);
        // Checked for refusals too, so that an error page can't carry the secret text either.
        EXPECT_EQ(text(reply.body).find("private"), std::string::npos);
    }
    EXPECT_EQ(get(site, "/%69ndex.html").status, 200u) << "an escaped ordinary letter is that letter";
}

TEST_F(Site, BoundsTargetsFilesAndWhatItKeeps) {
    // At most 120000 bytes kept, 100000 in one file and 64 characters in a target.
    StaticSite site(root, StaticSiteLimits{120000, 100000, 64});
    // With the slash this is 65 characters, one over the limit. The next target has 63 and is
    // merely not found.
    EXPECT_EQ(get(site, "/" + std::string(64, 'a')).status, 414u);
    EXPECT_EQ(get(site, "/" + std::string(62, 'a')).status, 404u);
    EXPECT_EQ(get(site, "/veltrino.js").status, 404u) << "300 KB is over the largest file";

    // The first three files hold 50000 bytes each, 150000 together and so more than may be kept
    // uncompressed. The bound is checked after each request, not only at the end.
    for (const char* name : {"/veltrino.wasm", "/veltrino.data", "/tap.ogg", "/index.html"}) {
        EXPECT_EQ(get(site, name, "gzip").status, 200u) << name;
        EXPECT_LE(site.cachedBytes(), 120000u);
    }
    EXPECT_EQ(text(get(site, "/veltrino.wasm").body), compressible(50000)) << "dropped, then read again";
}

TEST(SiteFolder, RefusesAFolderThatIsNotThere) {
    // A missing folder must fail at construction, not at the first request.
    EXPECT_THROW(StaticSite("/nonexistent/veltrino-site"), std::runtime_error);
}

TEST(SiteFolder, ServesAFolderMadeAnewUnderItsName) {
    support::TempFolder outside;
    outside.write("page/index.html", "first build");
    StaticSite site(outside / "page");
    EXPECT_EQ(text(site.answer(StaticRequest{"GET", "/", {}, {}, {}}).body), "first build");
    std::filesystem::remove_all(outside / "page");
    // The page was served just before, so this also shows that a kept copy is not sent once its
    // file is gone.
    EXPECT_EQ(site.answer(StaticRequest{"GET", "/", {}, {}, {}}).status, 404u)
        << "gone, and the service goes on";
    outside.write("page/index.html", "second build");
    // The same StaticSite must find the new folder by its name; a handle kept on the first one
    // would still point to the removed folder.
    EXPECT_EQ(text(site.answer(StaticRequest{"GET", "/", {}, {}, {}}).body), "second build");
}

}  // namespace
}  // namespace veltrino::server
