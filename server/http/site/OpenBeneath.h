#pragma once

#include <string>
#include <vector>

namespace veltrino::server {

// An open file descriptor, closed with its owner.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The folder to serve from, opened once; throws std::runtime_error with the reason when it is none.
FileHandle openFolder(const std::string& path);

// Opens folder/names[0]/…/names[n-1] for reading, each step relative to the one before and never
// through a symbolic link, so nothing outside the folder is reached whatever the names or the links
// inside it. Invalid when missing, refused, or not a regular file (a FIFO does not block the open).
FileHandle openBeneath(const FileHandle& folder, const std::vector<std::string>& names);

}  // namespace veltrino::server
