#include "app/helpers/store/GameLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <string_view>

namespace veltrino::app {
namespace {

constexpr std::string_view kFocused = "focused\n";
constexpr std::string_view kUnfocused = "running\n";

int openLockFile(const std::filesystem::path& folder) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) takes the mode as a variadic argument
    return ::open((folder / GameLock::fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

GameLock::GameLock(const std::filesystem::path& profileFolder) {
    const int fd = openLockFile(profileFolder);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    setFocused(true);  // a window that opens has the focus until told otherwise
}

GameLock::~GameLock() {
    if (fd_ < 0) return;
    // Closing lets the lock go; the file stays, empty words mean nothing without the lock.
    ::close(fd_);
}

void GameLock::setFocused(bool focused) {
    if (fd_ < 0) return;
    const std::string_view word = focused ? kFocused : kUnfocused;
    if (::ftruncate(fd_, 0) != 0) return;
    // One short write at the start: a reader sees the old word or the new one.
    [[maybe_unused]] const auto written = ::pwrite(fd_, word.data(), word.size(), 0);
}

GameLock::Seen GameLock::look(const std::filesystem::path& profileFolder) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) is variadic
    const int fd = ::open((profileFolder / fileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Seen::NotRunning;
    Seen seen = Seen::NotRunning;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);  // nobody holds it: no game runs on this profile
    } else {
        std::array<char, 16> word{};
        const auto read = ::pread(fd, word.data(), word.size(), 0);
        seen = read > 0 && std::string_view(word.data(), static_cast<std::size_t>(read)) == kFocused
                   ? Seen::Focused
                   : Seen::Running;
    }
    ::close(fd);
    return seen;
}

}  // namespace veltrino::app
