#include "engine/screens/Screen.h"

namespace veltrino::engine {

Screen::Screen() : juggler_(std::make_shared<Juggler>()) {}

Screen::~Screen() {
    // Nothing this screen started may run against its freed widgets, even if someone kept its clock.
    juggler_->purge();
}

void Screen::draw(Painter& painter) {
    if (!built_) {
        built_ = true;
        build();
    }
    Sprite::draw(painter);
}

}  // namespace veltrino::engine
