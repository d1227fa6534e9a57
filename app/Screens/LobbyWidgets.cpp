/*
 * Builds the lobby's labels, buttons, pictures, text fields and coin counter. Each add function
 * makes the object, places and names it where that is its job, hands it to the parent and returns
 * a shared pointer. The parent has been given the object by then, so a caller keeps the pointer
 * only if it wants to change or listen to the widget later.
 */
#include "app/Screens/LobbyWidgets.h"

#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/objects/CoinsDisplayObject.h"
#include "app/platform/AlertDialogs.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/Screen.h"

#include <algorithm>

namespace veltrino::app::lobby {

std::shared_ptr<engine::TextField> addLabel(engine::Sprite& parent, const GameAssets& assets,
                                            std::string name, std::string text, float y, float size,
                                            bool bold) {
    // Decides the box height: at size 40 one line gets 40 * 1.4 = 56 and two lines get 40 * 2.6 =
    // 104.
    const bool twoLines = text.find('\n') != std::string::npos;
    auto label = std::make_shared<engine::TextField>(
        engine::kStageWidth - 40.f, size * (twoLines ? 2.6f : 1.4f), std::move(text),
        bold ? assets.RobotoBoldFont() : assets.RobotoRegularFont(), size, labelColor);
    label->setHAlign(engine::HAlign::Center);
    label->setVAlign(engine::VAlign::Center);
    label->setPosition(20.f, y);
    // A line that wraps (a long name in it) gets a second line about the same middle; past that it is cut.
    if (!twoLines && label->layout().truncated) {
        // The box grows by 1.2 sizes, so moving it up by half of that, 0.6, keeps the middle
        // still. At size 40 and y 100 it goes from 100..156 to 76..180, with the middle at 128
        // both times.
        label->setSize(label->boxWidth(), size * 2.6f);
        label->setY(y - size * 0.6f);
    }
    label->setName(std::move(name));
    parent.addChild(label);
    return label;
}

std::shared_ptr<engine::Button> addButton(engine::Sprite& parent, const GameAssets& assets,
                                          std::string_view texture, float centreX, float y) {
    const engine::TextureRegion& region = assets.store().getTexture(texture);
    auto button = std::make_shared<engine::Button>(region);
    // Positions count from the left edge, so half the texture's width comes off: 200 wide centred
    // on 320 starts at 220.
    button->setPosition(centreX - static_cast<float>(region.fullWidth()) / 2.f, y);
    button->setName(std::string(texture));
    parent.addChild(button);
    return button;
}

std::shared_ptr<engine::Image> addPicture(engine::Sprite& parent, const GameAssets& assets,
                                          std::string_view texture, float centreX, float y) {
    const engine::TextureRegion& region = assets.store().getTexture(texture);
    auto picture = std::make_shared<engine::Image>(region);
    picture->setPosition(centreX - static_cast<float>(region.fullWidth()) / 2.f, y);
    picture->setName(std::string(texture));
    parent.addChild(picture);
    return picture;
}

std::shared_ptr<engine::Image> addLogoBesideCounter(engine::Sprite& parent, const GameAssets& assets,
                                                    float counterLeft, float y, float scale) {
    constexpr float kMargin = 14.f;  // from the stage's edge, and the same gap before the counter
    // The 0 is a stand-by x; the real one depends on the scale and is set last.
    auto logo = addPicture(parent, assets, "logo", 0.f, y);
    const float band = counterLeft - 2.f * kMargin;
    // width() is read twice on purpose: unscaled here to find the scale that fits, scaled on the
    // next line to centre the result. With counterLeft 428 the band is 400, so a logo 500 wide
    // asked for at scale 1 gets 0.8 and starts at x 14.
    logo->setScale(std::min(scale, band / logo->width()));
    logo->setX(kMargin + (band - logo->width()) / 2.f);
    return logo;
}

std::shared_ptr<engine::TextInput> addField(engine::Sprite& parent, const GameAssets& assets,
                                            engine::KeyboardFocus& keyboard, engine::Juggler& juggler,
                                            std::string name, std::string prompt, std::size_t maxLength,
                                            float y) {
    auto field = std::make_shared<engine::TextInput>(
        fieldWidth, fieldHeight, engine::WidgetFonts{assets.RobotoRegularFont(), assets.RobotoBoldFont()},
        keyboard, juggler);
    field->setPrompt(std::move(prompt));
    field->setMaxLength(maxLength);
    field->setPosition((engine::kStageWidth - fieldWidth) / 2.f, y);
    field->setName(std::move(name));
    parent.addChild(field);
    return field;
}

std::shared_ptr<CoinsDisplayObject> addCoinCounter(engine::Screen& screen, std::string_view screenName,
                                                   const GameAssets& assets,
                                                   const GameServiceAccess& gameService,
                                                   const DeviceServices& device, ProfileStore& store,
                                                   AlertDialogs& dialogs, AdsPurchasesHelper& coins) {
    // Takes the screen's juggler and owner at once, so the screen must already have both, as it
    // does when its build() calls this. No position is set here.
    auto counter = std::make_shared<CoinsDisplayObject>(
        CoinsDisplayObject::Uses{assets, device, store, gameService, dialogs, coins, screen.juggler()},
        screen.owner(), screenName, CoinsDisplayObject::coinsDisplayObjectState_AsBtn);
    screen.addChild(counter);
    return counter;
}

void showOk(AlertDialogs& dialogs, const std::string& message, const std::string& title) {
    dialogs.alert(message, title, {"OK"}, true, nullptr);
}

}  // namespace veltrino::app::lobby
