#pragma once

#include "app/core/GameAssets.h"
#include "engine/screens/Screen.h"

#include <memory>
#include <string>

namespace veltrino::app {

// A screen whose own work has not been built yet: it shows its name, centred, and nothing else.
class PlaceholderScreen : public engine::Screen {
public:
    PlaceholderScreen(std::string title, const GameAssets& assets)
        : title_(std::move(title)), font_(assets.RobotoBoldFont()) {}

    [[nodiscard]] const std::string& title() const { return title_; }

protected:
    void build() override;

private:
    std::string title_;
    std::shared_ptr<const engine::BitmapFont> font_;
};

}  // namespace veltrino::app
