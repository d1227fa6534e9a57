#pragma once

#include <string_view>

namespace veltrino::server {

struct ContentType {
    std::string_view name;  // the Content-Type value
    bool compressible;      // text and code shrink; pictures, sound and archives are compressed already
};

// By the file name's extension, case-blind; unknown extensions are binary (application/octet-stream),
// which is also what the packed game data (.data) needs to be compressed on the way.
ContentType contentTypeOf(std::string_view fileName);

}  // namespace veltrino::server
