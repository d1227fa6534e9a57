// Notifications per second through the relay to many held polls on loopback, and what one held
// subscription costs in memory. Prints figures; asserts nothing.
//   veltrino_push_bench [--subscribers N] [--rounds R]
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/http/HttpServer.h"
#include "server/push/PushRelay.h"
#include "server/relay/PushRelayApi.h"
#include "server/remoting/GatewayBackend.h"
#include "server/remoting/RemotingGateway.h"

namespace {

using namespace veltrino::server;
using Clock = std::chrono::steady_clock;

// Never called: the bench speaks only to the relay.
class NoBackend final : public GatewayBackend {
public:
    CallResult call(const CallContext&, std::string_view, const std::vector<veltrino::amf::Value>&) override {
        throw std::logic_error("no game service in this bench");
    }
    std::optional<std::int64_t> sessionAccount(std::string_view) override { return std::nullopt; }
    std::string issueSession(std::int64_t) override { return {}; }
};

// Resident memory of this whole process, server and clients together, from Linux's procfs; 0 if
// the line is not found.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // stol skips the padding after the six characters of the label and stops at the unit, so
        // "VmRSS:   5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// One subscriber: a plain socket and the bytes of its current reply, so that the client side adds
// little to the memory measured.
struct Subscriber {
    int fd = -1;
    std::string id;
    std::string reply;
    bool answered = false;
};

int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the relay");
    return fd;
}

// Sends one poll on the subscriber's open connection. The previous reply must have been read in
// full, as the buffer is emptied here for the next one.
void sendPoll(Subscriber& s, const std::string& stream, std::uint64_t after) {
    const std::string body =
        nlohmann::json{{"registrationId", s.id}, {"stream", stream}, {"after", after}}.dump();
    const std::string request =
        "POST /push/poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    // A short send counts as a failure. MSG_NOSIGNAL turns a closed peer into an error return,
    // where SIGPIPE would end the process before the catch in main.
    if (::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        throw std::runtime_error("send failed");
    s.reply.clear();
    s.answered = false;
}

// True once a whole reply (head and Content-Length body) has arrived.
bool complete(const std::string& reply) {
    const auto head = reply.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    const auto at = reply.find("Content-Length: ");
    // A match beyond the blank line belongs to the body, not to the head.
    if (at == std::string::npos || at > head) return false;
    // The 4 is the blank line's own bytes and the 16 the length of the header's name: with the
    // head ending at 80 and a length of 20, the reply is whole at 104 bytes.
    return reply.size() >= head + 4 + std::stoul(reply.substr(at + 16));
}

// Reads until every subscriber has its whole reply.
void awaitAll(std::vector<Subscriber>& subscribers) {
    // Entry i here always belongs to subscriber i; the loop below relies on that.
    std::vector<pollfd> fds;
    std::size_t left = subscribers.size();
    char buffer[4096];
    while (left > 0) {
        fds.clear();
        // Subscribers already answered ask for no events, so poll sleeps until one still waiting
        // has data, and none is counted off twice.
        for (const Subscriber& s : subscribers)
            fds.push_back({s.fd, static_cast<short>(s.answered ? 0 : POLLIN), 0});
        // The 10 s limit is for one wait without any event, not for the whole round.
        if (::poll(fds.data(), fds.size(), 10000) <= 0)
            throw std::runtime_error("the relay stopped answering");
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) == 0) continue;
            // One read for each ready socket in a pass; whatever exceeds the buffer stays queued
            // and poll reports it again.
            const ssize_t n = ::recv(subscribers[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0) throw std::runtime_error("a subscriber lost its connection");
            subscribers[i].reply.append(buffer, static_cast<std::size_t>(n));
            if (complete(subscribers[i].reply)) {
                subscribers[i].answered = true;
                --left;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 1000;
    int rounds = 20;
    // Options come in pairs: an unknown name is skipped with its value, and a last name without a
    // value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--subscribers") count = std::stoul(argv[i + 1]);
        if (std::string(argv[i]) == "--rounds") rounds = std::stoi(argv[i + 1]);
    }
    // Both ends of every subscription live in this process.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // The soft limit is raised to the hard one, since 1000 subscribers need 2000 sockets here.
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    try {
        PushRelay relay("100000000001", std::string(32, 'b'), PushRelay::Limits{std::chrono::seconds(120)});
        NoBackend backend;
        RemotingGateway gateway(backend);
        ServerSettings settings;
        // Port 0 lets the system pick a free one, which is read back below for the clients.
        settings.listen.port = 0;
        // One connection for each subscriber, with some to spare.
        settings.limits.maxConnections = count + 64;
        settings.limits.idleTimeout = std::chrono::seconds(120);
        HttpServer server(settings, gateway, [] { return true; }, {pushRelayRoute(relay)});
        const std::uint16_t port = server.address().port;
        // The server needs its own thread, because this one plays all the clients and blocks in
        // awaitAll.
        std::thread serving([&server] { server.run(); });

        std::vector<Subscriber> subscribers(count);
        const long before = residentKiB();  // so the connection's own cost counts too
        for (Subscriber& s : subscribers) {
            s.id = *relay.registerDevice("100000000001");
            s.fd = connectTo(port);
        }
        for (Subscriber& s : subscribers) sendPoll(s, relay.stream(), 0);
        while (relay.heldPolls() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Read only once the relay holds every poll, or the growth would miss some of them.
        const long held = residentKiB();

        PushMessage message;
        for (const Subscriber& s : subscribers) message.androidIds.push_back(s.id);
        // The position sent with the next polls. It grows by one for each note to each subscriber:
        // with 1000 subscribers it is 1000 after the first round and 2000 after the second, so the
        // relay has nothing older to answer with and holds the polls.
        std::uint64_t seen = 0;
        const auto start = Clock::now();
        for (int round = 0; round < rounds; ++round) {
            // Every poll must be held by now, so that the round measures waking them all.
            relay.notify(message);  // one note to every subscriber
            awaitAll(subscribers);
            seen += count;
            // No polls follow the last round, so 20 rounds time 20 deliveries and 19 rounds of
            // polling again.
            if (round + 1 == rounds) break;
            for (Subscriber& s : subscribers) sendPoll(s, relay.stream(), seen);
            while (relay.heldPolls() < count) std::this_thread::yield();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        std::printf("push relay, %zu subscribers on loopback, %d rounds\n", count, rounds);
        std::printf(
            "  notifications delivered per second: %.0f (each round: one note to all, then all poll again)\n",
            static_cast<double>(count) * rounds / seconds);
        // Growth of 48000 KiB over 1000 subscribers prints as 48.0 KiB, the client's share
        // included; socket buffers inside the kernel are not part of resident memory.
        std::printf(
            "  memory per held subscription: %.1f KiB (resident growth from connecting to holding %zu "
            "polls)\n",
            static_cast<double>(held - before) / static_cast<double>(count), count);
        for (Subscriber& s : subscribers) ::close(s.fd);
        // Stopping comes before the join, which waits for run to return.
        server.stop();
        serving.join();
    } catch (const std::exception& e) {
        std::cerr << "veltrino_push_bench: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
