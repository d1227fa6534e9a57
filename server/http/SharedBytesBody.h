#pragma once

// Asio 1.74 needs <utility> before its headers under C++20.
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <span>
#include <vector>

#include "server/http/HttpReply.h"

namespace veltrino::server {

// A Beast body of shared pieces: the reply holds references, and the pieces are written from where
// they lie, all of them handed to the socket together (scatter/gather), none copied.
struct SharedBytesBody {
    using value_type = std::vector<SharedPiece>;

    static std::uint64_t size(const value_type& body) {
        std::uint64_t total = 0;
        for (const SharedPiece& piece : body) total += piece.size;
        return total;
    }

    class writer {
    public:
        using const_buffers_type = std::span<const boost::asio::const_buffer>;

        template <bool isRequest, class Fields>
        writer(const boost::beast::http::header<isRequest, Fields>& /*header*/, const value_type& body) {
            buffers_.reserve(body.size());
            for (const SharedPiece& piece : body) {
                if (piece.size != 0) buffers_.emplace_back(piece.data, piece.size);
            }
        }

        static void init(boost::beast::error_code& ec) { ec = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
            ec = {};
            if (buffers_.empty()) return boost::none;
            return std::make_pair(const_buffers_type(buffers_), false);
        }

    private:
        std::vector<boost::asio::const_buffer> buffers_;
    };
};

}  // namespace veltrino::server
