#pragma once

#include <functional>
#include <map>
#include <string>

namespace veltrino::app {

// Facebook's feed dialog, as the stats bar posts to the opponent's wall with it.
class FeedDialog {
public:
    enum class Result { Posted, Cancelled, None };
    using Parameters = std::map<std::string, std::string>;

    virtual ~FeedDialog() = default;

    [[nodiscard]] virtual bool isSupported() const = 0;
    // `done` runs later, on the UI thread; None when the dialog gave no result at all.
    virtual void feedDialog(const Parameters& parameters, std::function<void(Result)> done) = 0;
};

}  // namespace veltrino::app
