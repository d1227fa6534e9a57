#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "program/services/HttpImageLoader.h"
#include "tests/support/FakeHttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrino::app {
namespace {

using engine::ImageLoadError;
using engine::LoadedImage;
using engine::TextureRegion;
using support::FakeHttpClient;
using ::testing::HasSubstr;

// A texture without pixels: the width tells which body it was made from, and the height is fixed
// at 3.
class FakeTexture final : public engine::Texture {
public:
    explicit FakeTexture(int width) : width_(width) {}
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return 3; }

private:
    int width_;
};

// Bodies starting "picture" decode to a texture as wide as the body is long; anything else is refused.
class FakeDecoder final : public engine::AssetLoader {
public:
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& /*png*/) override {
        throw std::logic_error("files are not loaded here");
    }
    std::shared_ptr<engine::Texture> textureFromBytes(std::span<const std::uint8_t> bytes,
                                                      const std::string& source) override {
        // Counted before the check, so refused bodies count as well.
        ++decoded;
        // `rfind` with position 0 can match only at the very start, which makes this a test for
        // the prefix.
        if (std::string(bytes.begin(), bytes.end()).rfind("picture", 0) != 0) {
            throw engine::AssetError(source, "not a PNG or JPEG picture");
        }
        return std::make_shared<FakeTexture>(static_cast<int>(bytes.size()));
    }
    void loadSound(const std::string& /*name*/, const std::filesystem::path& /*wav*/) override {
        throw std::logic_error("sounds are not loaded here");
    }

    // Lets tests tell one shared or cached decode from two.
    int decoded = 0;
};

HttpResponse reply(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// Every result a callback received, in order.
struct Results {
    std::vector<LoadedImage> received;

    std::function<void(LoadedImage)> callback() {
        // Refers to this object, so a Results has to stay in place until the last callback it
        // handed out has run.
        return [this](LoadedImage image) { received.push_back(std::move(image)); };
    }
    [[nodiscard]] const TextureRegion& picture(std::size_t i) const {
        // A missing result or one of the other kind throws here and in `error`, so a wrong outcome
        // fails the test instead of being misread.
        return std::get<TextureRegion>(received.at(i));
    }
    [[nodiscard]] const std::string& error(std::size_t i) const {
        return std::get<ImageLoadError>(received.at(i)).message;
    }
};

class HttpImageLoaderTest : public ::testing::Test {
protected:
    engine::ManualClock clock;
    engine::TimerQueue timers{clock};
    FakeHttpClient http;
    FakeDecoder decoder;
    // At most 64 bytes for a body and two pictures in the cache.
    ImageLimits limits{64, 2};
    // Held by pointer so that a test can destroy the loader while work is still under way.
    std::unique_ptr<HttpImageLoader> images =
        std::make_unique<HttpImageLoader>(http, decoder, timers, limits);
    Results results;

    // `request` is the position in `http.pending`. Answered entries stay in the list, so positions
    // do not shift and its size counts every request made so far.
    void answer(std::size_t request, const HttpResponse& response) { http.answerRaw(request, response); }
};

TEST_F(HttpImageLoaderTest, RepliesBecomePicturesOrErrorsNamingTheAddress) {
    const std::string url = "http://127.0.0.1:8080/icons/a.png";
    HttpResponse refused;
    refused.error = "Connection refused";
    // The decoder's width is the body's length: "picture of an icon" has 18 characters, and
    // "picture" with 57 dots has 64, just within the limit. One more dot makes 65 and is refused.
    const struct {
        const char* name;
        HttpResponse response;
        std::optional<int> width;  // the picture's, when it loads
        const char* problem;
    } cases[] = {
        {"a picture", reply(200, "picture of an icon"), 18, ""},
        {"any 2xx", reply(203, "picture"), 7, ""},
        {"at the size limit", reply(200, "picture" + std::string(57, '.')), 64, ""},
        {"over the size limit", reply(200, "picture" + std::string(58, '.')), std::nullopt,
         "sent 65 bytes, more than the 64"},
        {"not found", reply(404, "picture"), std::nullopt, "answered HTTP 404"},
        {"no connection", refused, std::nullopt,
         "cannot fetch http://127.0.0.1:8080/icons/a.png: Connection refused"},
        {"not a picture", reply(200, "<html>"), std::nullopt, "not a PNG or JPEG picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client and loader for each case: all cases use one address, and a shared loader
        // would answer the second from its cache.
        FakeHttpClient client;
        HttpImageLoader loader(client, decoder, timers, limits);
        Results got;
        loader.load(url, got.callback());
        ASSERT_EQ(client.pending.size(), 1u);
        EXPECT_EQ(client.pending[0].request.method, "GET");
        EXPECT_EQ(client.pending[0].request.url, url);
        EXPECT_TRUE(got.received.empty());

        client.answerRaw(0, c.response);
        ASSERT_EQ(got.received.size(), 1u);
        if (c.width) {
            const TextureRegion& picture = got.picture(0);
            ASSERT_NE(picture.texture, nullptr);
            EXPECT_EQ(picture.width, *c.width);
            EXPECT_EQ(picture.height, 3);
        } else {
            EXPECT_THAT(got.error(0), HasSubstr(c.problem));
            // Whatever the reason, the message names the address as well.
            EXPECT_THAT(got.error(0), HasSubstr(url));
        }
    }
}

TEST_F(HttpImageLoaderTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Two other schemes, a bare path, an empty string and an http address without a host.
    for (const char* url : {"ftp://127.0.0.1/a.png", "file:///etc/passwd", "/icons/a.png", "", "http://"}) {
        SCOPED_TRACE(url);
        images->load(url, results.callback());
    }
    EXPECT_TRUE(http.pending.empty());
    EXPECT_TRUE(results.received.empty()) << "a refusal must not run inside load()";
    // Delivers the five refusals that `load` put off.
    timers.update();
    ASSERT_EQ(results.received.size(), 5u);
    EXPECT_EQ(results.error(0), "\"ftp://127.0.0.1/a.png\" is not an http or https address");

    // The scheme is matched without regard to case.
    images->load("HTTPS://127.0.0.1/a.png", results.callback());
    images->load("http://127.0.0.1/b.png", results.callback());
    EXPECT_EQ(http.pending.size(), 2u);
}

TEST_F(HttpImageLoaderTest, ALoadedAddressComesFromTheCacheLater) {
    const std::string url = "http://127.0.0.1/a.png";
    images->load(url, results.callback());
    answer(0, reply(200, "picture"));
    images->load(url, results.callback());

    EXPECT_EQ(http.pending.size(), 1u);
    ASSERT_EQ(results.received.size(), 1u) << "a cache hit must not run inside load()";
    timers.update();
    ASSERT_EQ(results.received.size(), 2u);
    // The same texture object, not an equal copy.
    EXPECT_EQ(results.picture(1).texture, results.picture(0).texture);
    EXPECT_EQ(decoder.decoded, 1);
}

TEST_F(HttpImageLoaderTest, AFullCacheForgetsTheLeastRecentlyUsedPicture) {
    // Holds two: a, b, then a used again, then c pushes out b.
    for (const char* url : {"http://127.0.0.1/a", "http://127.0.0.1/b"}) {
        images->load(url, results.callback());
        // Answers the newest request, so each picture is in the cache before the next load.
        answer(http.pending.size() - 1, reply(200, "picture"));
    }
    // A hit counts as a use at the time of the call; the timers are not run in this test. The
    // order is now b, a, so c takes the place of b.
    images->load("http://127.0.0.1/a", results.callback());
    images->load("http://127.0.0.1/c", results.callback());
    // Position 2 belongs to c, because the repeated load of a made no request.
    answer(2, reply(200, "picture"));
    ASSERT_EQ(http.pending.size(), 3u);

    images->load("http://127.0.0.1/a", results.callback());
    // Still three: a was kept.
    EXPECT_EQ(http.pending.size(), 3u);
    images->load("http://127.0.0.1/b", results.callback());
    // b has to be fetched again, as the fourth request.
    ASSERT_EQ(http.pending.size(), 4u);
    EXPECT_EQ(http.pending[3].request.url, "http://127.0.0.1/b");
}

TEST_F(HttpImageLoaderTest, LoadsOfAnAddressOnItsWayShareOneTransfer) {
    const std::string url = "http://127.0.0.1/a.png";
    images->load(url, results.callback());
    images->load(url, results.callback());
    images->load("http://127.0.0.1/other.png", results.callback());
    // Three loads but two transfers, since the first two ask for the same address.
    ASSERT_EQ(http.pending.size(), 2u);

    // One answer serves both waiters; the third load stays open and unheard.
    answer(0, reply(200, "picture"));
    ASSERT_EQ(results.received.size(), 2u);
    EXPECT_EQ(results.picture(0).texture, results.picture(1).texture);
    EXPECT_EQ(decoder.decoded, 1);
}

TEST_F(HttpImageLoaderTest, AFailureReachesEveryWaiterAndARetryFetchesAgain) {
    const std::string url = "http://127.0.0.1/a.png";
    int retries = 0;
    // Two waiters on one transfer, and each asks again when it hears of the failure.
    for (int i = 0; i < 2; ++i) {
        images->load(url, [&](LoadedImage image) {
            results.received.push_back(std::move(image));
            // Retrying from inside the callback starts a new transfer rather than joining the one done.
            images->load(url, [&](const LoadedImage&) { ++retries; });
        });
    }
    answer(0, reply(500, ""));
    ASSERT_EQ(results.received.size(), 2u);
    EXPECT_THAT(results.error(1), HasSubstr("answered HTTP 500"));
    // The failed transfer and one new one: the second retry joined the first. Had the retries
    // joined the finished transfer, there would be no second request to answer.
    ASSERT_EQ(http.pending.size(), 2u);

    answer(1, reply(200, "picture"));
    EXPECT_EQ(retries, 2);
}

TEST_F(HttpImageLoaderTest, RepliesAfterTheLoaderIsGoneAreDropped) {
    images->load("http://127.0.0.1/a.png", results.callback());
    answer(0, reply(200, "picture"));
    // By the time the loader goes, one result has been delivered, one waits for the timers and one
    // is still in flight.
    images->load("http://127.0.0.1/a.png", results.callback());  // cached, waiting for the timers
    images->load("http://127.0.0.1/b.png", results.callback());  // in flight
    images.reset();

    // Answering and then running the timers gives both leftovers their chance; neither may reach
    // `results` or touch the destroyed loader.
    answer(1, reply(200, "picture"));
    timers.update();
    EXPECT_EQ(results.received.size(), 1u);
}

TEST_F(HttpImageLoaderTest, ACallbackMayDestroyTheLoader) {
    const std::string url = "http://127.0.0.1/a.png";
    images->load(url, [&](LoadedImage image) {
        results.received.push_back(std::move(image));
        // Destroys the loader while it is still handing the reply to its waiters, so the delivery
        // must not rely on the loader's members after a callback.
        images.reset();
    });
    images->load(url, results.callback());
    answer(0, reply(200, "picture"));
    // The second waiter still hears the reply that was being delivered.
    EXPECT_EQ(results.received.size(), 2u);
}

}  // namespace
}  // namespace veltrino::app
