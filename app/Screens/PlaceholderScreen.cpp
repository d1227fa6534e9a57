/*
 * Shows a single centred title label, built from the text and font that the constructor stored.
 */
#include "app/Screens/PlaceholderScreen.h"

#include "engine/core/StageViewport.h"
#include "engine/display/TextField.h"

namespace veltrino::app {

void PlaceholderScreen::build() {
    auto label =
        std::make_shared<engine::TextField>(engine::kStageWidth, 120.f, title_, font_, 56.f, 0x4A4A4A);
    label->setHAlign(engine::HAlign::Center);
    label->setVAlign(engine::VAlign::Center);
    // Centres the box on the stage; both 120s are its height and must change together.
    label->setPosition(0.f, (engine::kStageHeight - 120.f) / 2.f);
    label->setName("title");
    addChild(label);
}

}  // namespace veltrino::app
