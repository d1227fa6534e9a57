#include "server/http/site/StaticSite.h"

#include <sys/stat.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "server/http/site/ContentTypes.h"
#include "server/http/site/HttpConditions.h"
#include "server/http/site/SitePath.h"
#include "server/logging/Log.h"

namespace veltrino::server {
namespace {

HttpReply textReply(unsigned status, std::string_view text) {
    auto body = std::make_shared<std::vector<std::uint8_t>>(text.size() + 1);
    std::memcpy(body->data(), text.data(), text.size());
    body->back() = '\n';
    return HttpReply{status, "text/plain; charset=utf-8", std::move(body), {}};
}

std::string joined(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path += "/" + name;
    return path;
}

}  // namespace

StaticSite::StaticSite(const std::filesystem::path& folder, StaticSiteLimits limits)
    : folder_(folder.string()), limits_(limits), cache_(limits.cacheBytes) {
    openFolder(folder_);  // a folder that is not there is a setting's error, told at start
}

HttpReply StaticSite::answer(const StaticRequest& request) {
    HttpReply out = fileReply(request);
    // A HEAD reply announces what GET would send, refusals included, and sends none of it: a body
    // there would be read as the start of the next reply. A 304 has no body to announce.
    out.headOnly = request.method == "HEAD" && out.status != 304;
    return out;
}

HttpReply StaticSite::fileReply(const StaticRequest& request) {
    if (request.target.size() > limits_.longestTarget) return textReply(414, "request target too long");
    auto path = sitePath(request.target);
    if (const unsigned* refused = std::get_if<unsigned>(&path))
        return textReply(*refused, *refused == 400 ? "malformed percent escape in the path" : "not found");
    const auto& names = std::get<std::vector<std::string>>(path);
    FileHandle file;
    try {
        file = openBeneath(openFolder(folder_), names);
    } catch (const std::runtime_error& e) {
        logLine(std::string("not serving files: ") + e.what());
        return textReply(404, "not found");
    }
    if (!file.valid()) return textReply(404, "not found");

    const std::string key = joined(names);
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0 || static_cast<std::size_t>(status.st_size) > limits_.largestFile) {
        logLine("not serving " + key + ": larger than " + std::to_string(limits_.largestFile) + " bytes");
        return textReply(404, "not found");
    }
    const ContentType type = contentTypeOf(names.back());
    const auto cached = cache_.get(key, file, type.compressible);
    const bool packed = cached->gzipped && acceptsGzip(request.acceptEncoding);
    // Each encoding is its own representation, with its own tag.
    const std::string etag = "\"" + cached->tag + (packed ? "-gz" : "") + "\"";

    HttpReply reply{200, std::string(type.name), packed ? cached->gzipped : cached->raw, {}};
    reply.headers = {{"ETag", etag},
                     {"Last-Modified", httpDate(cached->modified)},
                     // The names are not versioned: a browser may keep a copy but asks each time whether
                     // it is still the current one, which costs a 304 when it is.
                     {"Cache-Control", "no-cache"},
                     {"X-Content-Type-Options", "nosniff"}};
    if (cached->gzipped) reply.headers.emplace_back("Vary", "Accept-Encoding");
    if (packed) reply.headers.emplace_back("Content-Encoding", "gzip");

    const auto since = parseHttpDate(request.ifModifiedSince);
    const bool unchanged = !request.ifNoneMatch.empty() ? noneMatchHits(request.ifNoneMatch, etag)
                                                        : since && cached->modified <= *since;
    if (unchanged) {
        reply.status = 304;
        reply.body.reset();
    }
    return reply;
}

}  // namespace veltrino::server
