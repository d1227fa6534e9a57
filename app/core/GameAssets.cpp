/*
 * Looks up fonts and particle descriptions in the asset store under fixed names. Nothing is cached
 * here, so each call asks the store again and the names must match those it loaded.
 */
#include "app/core/GameAssets.h"

#include "engine/assets/AssetStore.h"

namespace veltrino::app {

std::shared_ptr<const engine::BitmapFont> GameAssets::RobotoRegularFont() const {
    return store_.getFont(kRegularFont);
}
std::shared_ptr<const engine::BitmapFont> GameAssets::RobotoBoldFont() const {
    return store_.getFont(kBoldFont);
}
// These return references to text they do not copy, so callers depend on where getXml() keeps it.
const std::string& GameAssets::selectedItemPexXML() const { return store_.getXml("selectedItemPex"); }
const std::string& GameAssets::buttonGlowPexXML() const { return store_.getXml("buttonGlowPex"); }
const std::string& GameAssets::slidePexXML() const { return store_.getXml("slidePex"); }
const std::string& GameAssets::coinExplosionPexXML() const { return store_.getXml("coinExplosionPex"); }
const std::string& GameAssets::flameButtonGlowPexXML() const { return store_.getXml("flameButtonGlowPex"); }

}  // namespace veltrino::app
