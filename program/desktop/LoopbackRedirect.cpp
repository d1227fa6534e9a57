/*
 * A tiny one-shot HTTP server for the browser's return, serving one connection at a time. The
 * constructor opens the socket and builds the address; each poll() then accepts a client or reads
 * on from the current one. Bytes gather in request_ across calls until the head is complete, and
 * then the request is answered and the connection closed.
 */
#include "program/desktop/LoopbackRedirect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "protocol/url/FormFields.h"

namespace veltrino::app {
namespace {

constexpr const char* kPath = "/signed-in";
constexpr std::size_t kMaxRequest = 16 * 1024;

// A malformed query is not the sign-in page's answer: no fields, as for any stray request.
std::map<std::string, std::string> queryOf(const std::string& target) {
    const std::size_t start = target.find('?');
    if (start == std::string::npos) return {};
    return url::parseFields(std::string_view(target).substr(start + 1)).value_or(url::Fields{});
}

// The result of the send is ignored because the page is only a courtesy: the query fields count
// even if the browser has gone. MSG_NOSIGNAL keeps a closed connection from killing the program
// with SIGPIPE.
void answer(int fd, const char* status, const std::string& body) {
    const std::string reply = std::string("HTTP/1.1 ") + status +
                              "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                              "Connection: close\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace

LoopbackRedirect::LoopbackRedirect() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (listenFd_ >= 0) ::close(listenFd_);
        throw std::runtime_error("no loopback port for the sign-in redirect");
    }
    address_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + kPath;
}

LoopbackRedirect::~LoopbackRedirect() {
    if (clientFd_ >= 0) ::close(clientFd_);
    ::close(listenFd_);
}

// Reads until the socket has no more for now. True means the request can be judged; false means
// wait, with the partial head kept in request_ for the next poll().
bool LoopbackRedirect::readFrom(int fd) {
    char buffer[2048];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            request_.append(buffer, static_cast<std::size_t>(n));
            if (request_.size() > kMaxRequest) return true;  // judged (and refused) as it is
            continue;
        }
        // A closed connection or a complete head both mean the request is all there is.
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) ||
               request_.find("\r\n\r\n") != std::string::npos;
    }
}

std::optional<std::map<std::string, std::string>> LoopbackRedirect::poll() {
    if (clientFd_ < 0) {
        // An accepted socket does not inherit non-blocking mode on Linux; without the flag recv()
        // would stall the main loop.
        clientFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (clientFd_ < 0) return std::nullopt;
        request_.clear();
    }
    if (!readFrom(clientFd_) && request_.find("\r\n\r\n") == std::string::npos) return std::nullopt;
    const std::size_t lineEnd = request_.find("\r\n");
    const std::string line = request_.substr(0, lineEnd);
    // "GET /signed-in?code=ab&state=cd HTTP/1.1" has its spaces at 3 and 31, so the target is the
    // 27 characters from 4 on. A line without two spaces gives an empty target, which gets the
    // 404.
    const std::size_t targetStart = line.find(' ');
    const std::size_t targetEnd = line.find(' ', targetStart + 1);
    const std::string target = targetStart == std::string::npos || targetEnd == std::string::npos
                                   ? ""
                                   : line.substr(targetStart + 1, targetEnd - targetStart - 1);
    // The path must match exactly up to the '?'. A bare "/signed-in" counts too and returns an
    // empty map, which differs from the nullopt of a request still awaited.
    const bool ours = line.rfind("GET ", 0) == 0 && target.substr(0, target.find('?')) == kPath;
    std::optional<std::map<std::string, std::string>> fields;
    if (ours) {
        answer(clientFd_, "200 OK",
               "<!doctype html><html><body style=\"font-family:sans-serif\"><h1>Back to Veltrino</h1>"
               "<p>You can close this page and return to the game.</p></body></html>");
        fields = queryOf(target);
    } else {
        answer(clientFd_, "404 Not Found", "<!doctype html><p>Not here.</p>");  // a stray browser request
    }
    ::close(clientFd_);
    // Frees the place for the next client, which a later poll() accepts.
    clientFd_ = -1;
    return fields;
}

}  // namespace veltrino::app
