/*
 * Reads a file into a string through a stream buffer, turning open and read failures into
 * AssetError.
 */
#include "engine/assets/TextFile.h"

#include "engine/assets/AssetError.h"

#include <fstream>
#include <sstream>

namespace veltrino::engine {

std::string readTextFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings and byte counts unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file.string(), "cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw AssetError(file.string(), "cannot read");
    return text.str();
}

}  // namespace veltrino::engine
