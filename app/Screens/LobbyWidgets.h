#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/core/GameAssets.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/widgets/TextInput.h"

namespace veltrino::engine {
class KeyboardFocus;
class Juggler;
class Screen;
}  // namespace veltrino::engine

// The few widget shapes every lobby screen is made of, so they all look alike.
namespace veltrino::app {
class AdsPurchasesHelper;
class AlertDialogs;
class CoinsDisplayObject;
class ProfileStore;
struct DeviceServices;
struct GameServiceAccess;
}  // namespace veltrino::app

namespace veltrino::app::lobby {

inline constexpr std::uint32_t labelColor = 0x333333;
inline constexpr float labelSize = 40.f;
inline constexpr float headingSize = 52.f;
inline constexpr float smallSize = 30.f;
inline constexpr float fieldWidth = 560.f;
inline constexpr float fieldHeight = 80.f;

// A label across the stage, centred, its top at `y`; a "\n" starts a second line.
std::shared_ptr<engine::TextField> addLabel(engine::Sprite& parent, const GameAssets& assets,
                                            std::string name, std::string text, float y,
                                            float size = labelSize, bool bold = false);

// A button of the texture of that name (also the object's name), centred on `centreX`, its top at `y`.
std::shared_ptr<engine::Button> addButton(engine::Sprite& parent, const GameAssets& assets,
                                          std::string_view texture, float centreX, float y);

std::shared_ptr<engine::Image> addPicture(engine::Sprite& parent, const GameAssets& assets,
                                          std::string_view texture, float centreX, float y);

// The logo, its top at `y`, centred in the band left of the coin counter (`counterLeft`, a stage x)
// and shrunk from `scale` as far as it must to fit there, so neither covers the other.
std::shared_ptr<engine::Image> addLogoBesideCounter(engine::Sprite& parent, const GameAssets& assets,
                                                    float counterLeft, float y, float scale);

// A one-line field centred on the stage, with its prompt and limit.
std::shared_ptr<engine::TextInput> addField(engine::Sprite& parent, const GameAssets& assets,
                                            engine::KeyboardFocus& keyboard, engine::Juggler& juggler,
                                            std::string name, std::string prompt, std::size_t maxLength,
                                            float y);

// The coin counter as a button in the top right corner, for the coins screen to come back to `screen`.
std::shared_ptr<CoinsDisplayObject> addCoinCounter(engine::Screen& screen, std::string_view screenName,
                                                   const GameAssets& assets,
                                                   const GameServiceAccess& gameService,
                                                   const DeviceServices& device, ProfileStore& store,
                                                   AlertDialogs& dialogs, AdsPurchasesHelper& coins);

// The dialog of a refused entry or a notice: one "OK" button, dismissable.
void showOk(AlertDialogs& dialogs, const std::string& message, const std::string& title);

}  // namespace veltrino::app::lobby
