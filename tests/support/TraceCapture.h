#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"

namespace veltrino::support {

// Takes the debug trace for its lifetime (nothing reaches stderr) and gives the previous sink back
// at the end, so a test can read what was traced or simply keep the output quiet.
class TraceCapture {
public:
    TraceCapture()
        : previous_(engine::setTraceSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~TraceCapture() { engine::setTraceSink(std::move(previous_)); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const {
        for (const std::string& line : lines_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    engine::TraceSink previous_;
};

}  // namespace veltrino::support
