/*
 * Compresses a whole buffer in one deflate call, throwing if zlib cannot start or finish.
 */
#include "server/http/site/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace veltrino::server {

std::vector<std::uint8_t> gzip(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    // 15 window bits, plus 16 for the gzip wrapper instead of zlib's.
    constexpr int kGzipWindow = 15 + 16;
    constexpr int kMemoryLevel = 9;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: cannot start the compressor");
    // deflateBound depends on the settings made by deflateInit2, so it comes after it; room for
    // the worst case lets a single Z_FINISH call complete.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());  // zlib's input is not const but never written
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Freed before the result is checked, so the throw below leaks no zlib state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: the compressor did not finish");
    return out;
}

}  // namespace veltrino::server
