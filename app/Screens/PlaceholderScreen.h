#pragma once

#include "engine/screens/Screen.h"

#include <string>

namespace veltrino::app {

// A screen whose own work has not been built yet: it shows its name, centred, and nothing else.
class PlaceholderScreen : public engine::Screen {
public:
    explicit PlaceholderScreen(std::string title) : title_(std::move(title)) {}

    [[nodiscard]] const std::string& title() const { return title_; }

protected:
    void build() override;

private:
    std::string title_;
};

}  // namespace veltrino::app
