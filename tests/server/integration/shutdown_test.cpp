#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <thread>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Reading.h"
#include "protocol/amf/Remoting.h"
#include "protocol/gateway/WireNames.h"
#include "tests/server/integration/relay_client.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/LiveService.h"
#include "tests/support/live/RawConnection.h"

namespace veltrino::server::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGames = 50;
// Reads of all kGames games in one packet: a reply of many megabytes, more than the socket buffers
// of both ends hold, so a client that stops reading leaves its write unfinished.
constexpr int kReads = 1500;
constexpr auto kDrainBound = std::chrono::seconds(2);

// The whole HTTP request for one packet of the player's calls, as the client sends it.
std::string gatewayRequest(const Player& player, const std::vector<amf::Message>& calls) {
    amf::Packet packet;
    packet.headers.push_back({std::string(wire::kSessionHeader), false, *player.client->session});
    packet.messages = calls;
    const auto bytes = amf::encodePacket(packet);
    return "POST /serverService/gateway.php/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-amf\r\n"
           "Content-Length: " +
           std::to_string(bytes.size()) + "\r\n\r\n" + std::string(bytes.begin(), bytes.end());
}

bool pollIsHeld(const std::string& baseUrl) {
    HttpClient http;
    for (int tries = 0; tries < 200; ++tries) {
        if (http.get(baseUrl + "/metrics").body.find("\nveltrino_push_relay_subscribers 1\n") !=
            std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// Without the bound the stalled reply would hold the stop for the whole write deadline of two minutes.
TEST(Shutdown, EndsWithinTheDrainBoundDespiteAStalledReaderAndKeepsTheWorkItDid) {
    support::TempFolder keys;
    LiveService service{{"--push-key", (keys / "push.key").string(), "--push-hold", "120", "--idle-timeout",
                         "120", "--drain-timeout", std::to_string(kDrainBound.count()), "--max-calls",
                         std::to_string(kReads + 1)}};
    Player host = service.signUp("host");
    Player guest = service.signUp("guest");
    for (int g = 0; g < kGames; ++g)
        host.result("createNewGame2", newGameArguments(host, guest.username, "", beatsOf(1, 1.7e12 + g)));
    const std::int64_t id = newestGameWith(guest.checkIn(), host.uid);

    // The guest's turn, then the reads; the reply is begun only once the turn is stored.
    std::vector<amf::Message> calls{amf::makeCall(
        "updateGame2", 1, {id, guest.uid, guest.username, host.uid, 3, 3, 1, 2, beatsOf(2), 0, 1, false})};
    for (std::uint32_t i = 0; i < kReads; ++i)
        calls.push_back(amf::makeCall("checkIn", i + 2, {guest.uid, ""}));
    RawConnection stalled(service.port());
    stalled.send(gatewayRequest(guest, calls));
    const std::string begun = stalled.readUntil("HTTP/1.1 200");
    ASSERT_EQ(begun, "HTTP/1.1 200") << "the reply has begun";

    const std::string device = registerDevice(service.baseUrl());
    auto held = pollLater(service.baseUrl(), device);
    ASSERT_TRUE(pollIsHeld(service.baseUrl()));

    const pid_t pid = service.pid();
    const auto began = Clock::now();
    auto stopped = std::async(std::launch::async, [&] { return service.stop(); });
    ASSERT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const nlohmann::json answer = held.get();
    EXPECT_EQ(answer["notes"], nlohmann::json::array())
        << "the held poll is answered at the stop: " << answer;
    EXPECT_EQ(HttpClient().get(service.baseUrl() + "/health").status, 0) << "new connections are refused";

    if (stopped.wait_for(std::chrono::seconds(60)) != std::future_status::ready) ::kill(pid, SIGKILL);
    EXPECT_EQ(stopped.get(), 0);
    EXPECT_LT(Clock::now() - began, kDrainBound + std::chrono::seconds(8));
    const std::string reply = begun + stalled.readUntilClosed();
    const std::size_t lengthAt = reply.find("Content-Length: ");
    const std::size_t bodyAt = reply.find("\r\n\r\n");
    ASSERT_NE(lengthAt, std::string::npos);
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_LT(reply.size() - bodyAt - 4, std::stoul(reply.substr(lengthAt + 16)))
        << "the reply was still being written when the bound closed its connection";

    service.start();
    guest.moveTo(service.baseUrl());
    EXPECT_EQ(amf::readId(gameIn(guest.checkIn(), id)["lastTurnById"]), guest.uid)
        << "the turn of the unfinished reply is kept";
}

}  // namespace
}  // namespace veltrino::server::testing
