/*
 * Writes a file by filling and syncing a temporary neighbour, renaming it over the target and then
 * syncing the folder; reading loads a whole file into memory. The order matters: a rename before
 * the sync could expose a name whose data is not on disk yet. Failures come back as text built
 * from errno.
 */
#include "app/helpers/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace veltrino::app {
namespace {

// Uses the current errno, so it must run before any clean-up call that could change it, such as
// unlink.
std::string errnoText(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Closes on every path out, so a failed write never leaks the descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    // Reports a failed close, which the destructor cannot, and leaves -1 behind so the descriptor
    // is not closed twice.
    [[nodiscard]] bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data: if 4 of 10 bytes go out, the next round sends
        // the remaining 6.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path& target,
                                               std::string_view contents) {
    const std::filesystem::path temp = target.string() + ".tmp";
    {
        // Truncation discards what an interrupted run left under the same temporary name; mode
        // 0600 limits a new file to its owner.
        Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.get() < 0) return errnoText("cannot create", temp);
        if (!writeAll(file.get(), contents)) {
            auto reason = errnoText("cannot write", temp);
            ::unlink(temp.c_str());
            return reason;
        }
        if (::fsync(file.get()) != 0 || !file.close()) {
            auto reason = errnoText("cannot sync", temp);
            ::unlink(temp.c_str());
            return reason;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto reason = errnoText("cannot replace", target);
        ::unlink(temp.c_str());
        return reason;
    }
    // A bare file name has no parent path, so the working folder is synced.
    const auto folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) return errnoText("cannot sync folder", folder);
    return std::nullopt;
}

FileRead readWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // A false result with an error code means the check failed, not that the file is missing;
    // opening it then decides.
    if (!std::filesystem::exists(path, ec) && !ec) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, errnoText("cannot open", path)};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return {std::nullopt, "cannot read " + path.string()};
    return {std::move(buffer).str(), std::nullopt};
}

}  // namespace veltrino::app
