#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/http/HttpReply.h"
#include "server/http/site/FileCache.h"
#include "server/http/site/OpenBeneath.h"

namespace veltrino::server {

// The parts of a GET or HEAD request a file's reply depends on.
struct StaticRequest {
    std::string_view method;
    std::string_view target;
    std::string_view acceptEncoding;
    std::string_view ifNoneMatch;
    std::string_view ifModifiedSince;
};

struct StaticSiteLimits {
    std::size_t cacheBytes = 256U << 20U;  // files as read and compressed, kept for the next request
    std::size_t largestFile = 64U << 20U;  // larger files are not served
    std::size_t longestTarget = 2048;      // a longer request target gets 414
};

// A folder served as it is (the built web game): each file with its type, gzip-compressed for
// clients that take it (once per version of the file, then kept), tagged with a tag of its content
// and its modification time so a browser revalidates with a 304 instead of downloading again.
// Nothing outside the folder is reachable: no "..", no symbolic links, no hidden names. The folder is
// opened by its name for each request, so a page built anew in a new folder of that name is served.
class StaticSite {
public:
    // Throws std::runtime_error with the reason when the folder cannot be opened.
    explicit StaticSite(const std::filesystem::path& folder, StaticSiteLimits limits = {});

    // Thread-safe; may read and compress a file, so it belongs on a worker thread.
    HttpReply answer(const StaticRequest& request);

    [[nodiscard]] std::size_t cachedBytes() const { return cache_.bytesHeld(); }

private:
    HttpReply fileReply(const StaticRequest& request);

    std::string folder_;
    StaticSiteLimits limits_;
    FileCache cache_;
};

}  // namespace veltrino::server
