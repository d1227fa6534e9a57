/*
 * Walks a path one name at a time, each openat starting from the descriptor of the folder before
 * it. FileHandle owns every descriptor on the way, so an early return closes whatever is open.
 */
#include "server/http/site/OpenBeneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace veltrino::server {

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor held so far, which would otherwise leak at each step of the walk
        // in openBeneath.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileHandle openFolder(const std::string& path) {
    FileHandle folder(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        throw std::runtime_error("cannot open the folder " + path + ": " + std::strerror(errno));
    return folder;
}

FileHandle openBeneath(const FileHandle& folder, const std::vector<std::string>& names) {
    if (names.empty()) return {};
    FileHandle here;
    int at = folder.fd();
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        // O_NOFOLLOW with O_DIRECTORY refuses a link to a folder (ENOTDIR).
        FileHandle next(::openat(at, names[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) return {};
        // The next folder is already open, so closing its parent here loses nothing; at must then
        // be re-read from here.
        here = std::move(next);
        at = here.fd();
    }
    FileHandle file(::openat(at, names.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Checks the opened descriptor, not the name, so a rename in between cannot swap the file.
    if (!file.valid() || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return file;
}

}  // namespace veltrino::server
