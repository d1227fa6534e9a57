#pragma once

#include <memory>
#include <string>

namespace veltrino::engine {
class AssetStore;
class BitmapFont;
}  // namespace veltrino::engine

namespace veltrino::app {

// What every screen draws with, over the one asset store: textures, animations and sounds by name,
// the two fonts and the particle descriptions, each under the name the game's code uses.
class GameAssets {
public:
    static constexpr const char* kRegularFont = "RobotoRegularFont";
    static constexpr const char* kBoldFont = "RobotoBoldFont";

    explicit GameAssets(engine::AssetStore& store) : store_(store) {}

    [[nodiscard]] engine::AssetStore& store() const { return store_; }
    [[nodiscard]] std::shared_ptr<const engine::BitmapFont> RobotoRegularFont() const;
    [[nodiscard]] std::shared_ptr<const engine::BitmapFont> RobotoBoldFont() const;
    [[nodiscard]] const std::string& selectedItemPexXML() const;
    [[nodiscard]] const std::string& buttonGlowPexXML() const;
    [[nodiscard]] const std::string& slidePexXML() const;
    [[nodiscard]] const std::string& coinExplosionPexXML() const;
    [[nodiscard]] const std::string& flameButtonGlowPexXML() const;

private:
    engine::AssetStore& store_;
};

}  // namespace veltrino::app
