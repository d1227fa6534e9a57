/*
 * Writes text byte for byte over any existing file.
 */
#include "tools/common/TextFile.h"

#include <fstream>

#include "tools/common/ToolError.h"

namespace veltrino::tools {

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing first flushes the buffer, so a late write failure still reaches the check.
    out.close();
    if (!out) throw ToolError(path.string() + ": cannot write file");
}

}  // namespace veltrino::tools
