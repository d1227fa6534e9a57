#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrino::support {

// Takes a line sink (set through `setSink`, which returns the previous one) for its lifetime, so
// nothing reaches stderr, and gives the previous sink back at the end; a test can read what was
// written or simply keep the output quiet.
template <class Sink, Sink (*setSink)(Sink)>
class LineCapture {
public:
    LineCapture() : previous_(setSink([this](std::string_view line) { lines_.emplace_back(line); })) {}
    ~LineCapture() { setSink(std::move(previous_)); }
    LineCapture(const LineCapture&) = delete;
    LineCapture& operator=(const LineCapture&) = delete;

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
    Sink previous_;
};

}  // namespace veltrino::support
