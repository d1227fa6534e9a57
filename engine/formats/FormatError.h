#pragma once

#include <stdexcept>
#include <string>

namespace veltrino::engine {

// A data file the engine cannot read; the message says what and where, for whoever loads the file.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace veltrino::engine
