#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "app/helpers/store/AtomicFile.h"
#include "app/helpers/store/RecordWriter.h"

namespace veltrino::support {

// The profile record's real atomic write, except that chosen writes fail (the first is 1), as a
// full disk or a pulled card would make them.
class FailingRecordWriter final : public app::RecordWriter {
public:
    void failWrite(std::size_t n) { failing_.insert(n); }
    [[nodiscard]] std::size_t writes() const { return writes_; }

    std::optional<std::string> write(const std::filesystem::path& file, std::string_view contents) override {
        if (failing_.contains(++writes_))
            return "no space left on the device (write " + std::to_string(writes_) + ")";
        return app::writeFileAtomically(file, contents);
    }

private:
    std::size_t writes_ = 0;
    std::set<std::size_t> failing_;
};

}  // namespace veltrino::support
