/*
 * Runs nginx and wrk as child processes and turns what they and /proc report into numbers. A
 * caller starts a StaticServer, passes its url to wrk and reads cpuSeconds before and after, so
 * that the difference divided by the requests gives the CPU per reply. The wrk figures are picked
 * out of its text report by label; a label that is not found leaves its field at the default.
 */
#include "bench/server/static_baseline.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/Launch.h"

namespace veltrino::server::bench {
namespace {

// The word after the first `label` in wrk's report, or empty.
std::string wordAfter(const std::string& report, const std::string& label) {
    // With the label "50%", the line "50%  1.20ms" gives "1.20ms", as extraction skips the spaces.
    const auto at = report.find(label);
    if (at == std::string::npos) return {};
    std::istringstream rest(report.substr(at + label.size()));
    std::string word;
    rest >> word;
    return word;
}

// The socket is closed before returning so that nginx can bind the port itself.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    if (!bound) throw std::runtime_error("no free loopback port for nginx");
    return ntohs(address.sin_port);
}

}  // namespace

// The shell's exit status is 0 only when it finds the program. The name goes into the command line
// unquoted, so pass a plain word.
bool installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

WrkResult wrk(const std::string& url, const std::filesystem::path& script, WrkShape shape) {
    // The default shape gives "wrk -t2 -c64 -d5s --latency"; without --latency the report has no
    // percentile section to read below.
    std::string command = "wrk -t" + std::to_string(shape.threads) + " -c" +
                          std::to_string(shape.connections) + " -d5s --latency ";
    if (!script.empty()) command += "-s " + script.string() + " ";
    command += url + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) output += chunk.data();
        ::pclose(pipe);
    }
    // A server refusing every request answers fast: such a rate would say nothing.
    if (const std::string refused = wordAfter(output, "Non-2xx or 3xx responses:"); !refused.empty()) {
        throw std::runtime_error(url + " answered " + refused + " requests with an HTTP error");
    }
    WrkResult result;
    std::istringstream words(wordAfter(output, "Requests/sec:"));
    words >> result.perSecond;
    // "  12345 requests in 5.00s, ...": the count is the word before.
    if (const auto at = output.find(" requests in "); at != std::string::npos) {
        // In "  12345 requests in" the match is at 7; searching back from 6 finds the space at 1,
        // so five characters from 2 are taken. Starting at 7 would find the match's own leading
        // space.
        const auto start = output.find_last_of(" \n", at - 1);
        result.requests = std::stod(output.substr(start + 1, at - start - 1));
    }
    // Percentiles are looked up only from this heading on, because the thread statistics above it
    // also print percentages, and one such as 68.50% would match "50%".
    const auto distribution = output.find("Latency Distribution");
    if (distribution != std::string::npos) {
        const std::string percentiles = output.substr(distribution);
        result.p50 = wordAfter(percentiles, "50%");
        result.p90 = wordAfter(percentiles, "90%");
        result.p99 = wordAfter(percentiles, "99%");
    }
    return result;
}

double cpuSeconds(pid_t pid) {
    // Returns 0 for a process that has gone by the time its file is read. With any set, the parent
    // is not checked.
    const auto ticksOf = [](const std::filesystem::path& stat, pid_t parent, bool any) -> double {
        std::ifstream in(stat);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // After the name in parentheses: state, ppid, then utime and stime as fields 12 and 13.
        const auto close = text.rfind(')');
        // The last parenthesis is the one sought, since a process name may itself contain
        // parentheses or spaces.
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long ppid = 0;
        fields >> state >> ppid;
        if (!any && ppid != parent) return 0;
        std::string skip;
        // State and ppid are read already; nine more fields lead up to utime.
        for (int i = 0; i < 9; ++i) fields >> skip;
        double user = 0;
        double system = 0;
        fields >> user >> system;
        return user + system;
    };
    double ticks = ticksOf("/proc/" + std::to_string(pid) + "/stat", 0, true);
    // Numeric names in /proc are processes. Only direct children are added, which covers nginx's
    // workers under their master.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        ticks += ticksOf(entry.path() / "stat", pid, false);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The file is named body because url() asks for /body. The folder must outlive the server, which
// reads from it.
StaticServer::StaticServer(const support::TempFolder& folder, const std::string& body, int workers) {
    folder.write("html/body", body);
    port_ = freePort();
    // nginx started by root hands its workers to an unprivileged user, who cannot read the private
    // folder: they would answer 403 to every request. They stay this process's user.
    const passwd* self = ::getpwuid(::geteuid());
    const std::string user = self != nullptr ? std::string("user ") + self->pw_name + "; " : "";
    // "daemon off" keeps the launched process as the master, so pid_ is the parent cpuSeconds
    // looks for and the one the destructor signals.
    folder.write(
        "nginx.conf",
        user + "daemon off; worker_processes " + std::to_string(workers) + "; pid " +
            (folder / "nginx.pid").string() + "; error_log " + (folder / "error.log").string() +
            "; events { worker_connections 4096; } http { access_log off; server { listen 127.0.0.1:" +
            std::to_string(port_) + "; root " + (folder / "html").string() +
            "; location / { default_type application/x-amf; } } }\n");
    pid_ = support::launch(
        {.binary = "nginx",
         .arguments = {"-p", folder.path().string() + "/", "-c", (folder / "nginx.conf").string()}});
    // Gives nginx time to open its port before the caller's first request.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

StaticServer::~StaticServer() {
    ::kill(pid_, SIGTERM);
    support::waitFor(pid_);
}

}  // namespace veltrino::server::bench
