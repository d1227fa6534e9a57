/*
 * Adapts the free function writeFileAtomically to the RecordWriter interface; the one instance is
 * a function-local static, built on the first call.
 */
#include "app/helpers/store/RecordWriter.h"

#include "app/helpers/store/AtomicFile.h"

namespace veltrino::app {
namespace {

class AtomicRecordWriter final : public RecordWriter {
public:
    std::optional<std::string> write(const std::filesystem::path& file, std::string_view contents) override {
        return writeFileAtomically(file, contents);
    }
};

}  // namespace

RecordWriter& atomicRecordWriter() {
    static AtomicRecordWriter writer;
    return writer;
}

}  // namespace veltrino::app
