/*
 * Keeps file contents in memory, read and compressed once per version. get takes the file's
 * status, obtains the slot for that key and version from slotFor, and lets one caller fill it
 * through the slot's once_flag; that caller then runs account, which charges the size and evicts
 * from the tail of recency_. The mutex covers the map, the list and the byte count but not the
 * load, so a slow read does not hold up requests for other files.
 */
#include "server/http/site/FileCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "server/auth/Digest.h"
#include "server/http/site/Gzip.h"

namespace veltrino::server {
namespace {

// Compressed is kept only when it saves at least a tenth.
constexpr std::size_t kWorthTenths = 9;
// Enough of the content digest to tell versions apart.
constexpr std::size_t kTagChars = 32;

std::vector<std::uint8_t> readWhole(int fd, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's own offset alone, and a short read just continues from
        // done.
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("a served file shrank while it was read");
        done += static_cast<std::size_t>(n);
    }
    // One byte is probed past the expected end: getting it means the file grew after fstat.
    std::uint8_t extra = 0;
    if (::pread(fd, &extra, 1, static_cast<off_t>(size)) > 0)
        throw std::runtime_error("a served file grew while it was read");
    return bytes;
}

std::shared_ptr<const CachedFile> load(int fd, const struct stat& status, bool compressible) {
    auto file = std::make_shared<CachedFile>();
    auto raw = std::make_shared<const std::vector<std::uint8_t>>(
        readWhole(fd, static_cast<std::size_t>(status.st_size)));
    file->tag = hexDigest(std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()))
                    .substr(0, kTagChars);
    file->modified = status.st_mtim.tv_sec;
    if (compressible && !raw->empty()) {
        auto packed = gzip(*raw);
        // In whole numbers: 1000 raw bytes keep a packed size of 900 (9000 <= 9000) but not 901.
        if (packed.size() * 10 <= raw->size() * kWorthTenths)
            file->gzipped = std::make_shared<const std::vector<std::uint8_t>>(std::move(packed));
    }
    file->raw = std::move(raw);
    return file;
}

}  // namespace

std::shared_ptr<const CachedFile> FileCache::get(const std::string& key, const FileHandle& file,
                                                 bool compressible) {
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) throw std::runtime_error("cannot read a served file's status");
    const Version version{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                          status.st_mtim.tv_nsec};
    const std::shared_ptr<Slot> slot = slotFor(key, version);
    bool loadedHere = false;
    // If load throws, the flag stays unset and the exception reaches this caller; a waiting or
    // later caller then tries the load again.
    std::call_once(slot->loaded, [&] {
        slot->file = load(file.fd(), status, compressible);
        loadedHere = true;
    });
    if (loadedHere) account(key, slot);
    return slot->file;
}

std::size_t FileCache::bytesHeld() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::shared_ptr<FileCache::Slot> FileCache::slotFor(const std::string& key, const Version& version) {
    const std::lock_guard lock(mutex_);
    if (auto found = slots_.find(key); found != slots_.end()) {
        if (found->second->version == version) {
            recency_.splice(recency_.begin(), recency_, found->second->recency);
            return found->second;
        }
        // The key now names another version, so the old slot leaves the cache; callers already
        // holding it keep it alive through their shared_ptr.
        drop(found);
    }
    auto slot = std::make_shared<Slot>();
    slot->version = version;
    recency_.push_front(key);
    slot->recency = recency_.begin();
    slots_.emplace(key, slot);
    return slot;
}

void FileCache::account(const std::string& key, const std::shared_ptr<Slot>& slot) {
    const std::lock_guard lock(mutex_);
    const auto found = slots_.find(key);
    // A slot dropped during its load was subtracted at cost 0, so charging it now would raise
    // held_ for good.
    if (found == slots_.end() || found->second != slot) return;  // replaced or dropped meanwhile
    slot->cost = slot->file->raw->size() + (slot->file->gzipped ? slot->file->gzipped->size() : 0);
    held_ += slot->cost;
    while (held_ > capacity_ && recency_.back() != key) drop(slots_.find(recency_.back()));
}

void FileCache::drop(std::unordered_map<std::string, std::shared_ptr<Slot>>::iterator slot) {
    // The cost and the list position are read from the slot, so the map entry holding it goes
    // last.
    held_ -= slot->second->cost;
    recency_.erase(slot->second->recency);
    slots_.erase(slot);
}

}  // namespace veltrino::server
