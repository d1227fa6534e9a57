#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/http/HttpReply.h"
#include "server/http/site/OpenBeneath.h"

namespace veltrino::server {

struct CachedFile {
    SharedBytes raw;
    SharedBytes gzipped;  // null when compressing does not pay or the type is compressed already
    std::string tag;      // from the content, so the same bytes have the same tag in every process
    std::time_t modified = 0;
};

// Files as read and compressed, once per version of each: the same device, inode, size and
// modification time are the same version, anything else a new one. Holds at most capacityBytes,
// dropping the least recently asked for; a reply still being sent keeps its bytes until it is done.
class FileCache {
public:
    explicit FileCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

    // The file open at `file`, known by `key`. Thread-safe: requests for a version being read wait for
    // that one read. Throws when the file changes while it is being read.
    std::shared_ptr<const CachedFile> get(const std::string& key, const FileHandle& file, bool compressible);

    [[nodiscard]] std::size_t bytesHeld() const;

private:
    struct Version {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::time_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const Version&) const = default;
    };
    struct Slot {
        Version version;
        std::once_flag loaded;
        std::shared_ptr<const CachedFile> file;
        std::size_t cost = 0;  // guarded by the cache's mutex
        std::list<std::string>::iterator recency;
    };

    std::shared_ptr<Slot> slotFor(const std::string& key, const Version& version);
    void account(const std::string& key, const std::shared_ptr<Slot>& slot);
    void drop(std::unordered_map<std::string, std::shared_ptr<Slot>>::iterator slot);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Slot>> slots_;
    std::list<std::string> recency_;  // keys, the most recently asked for first
    std::size_t held_ = 0;
    std::size_t capacity_;
};

}  // namespace veltrino::server
