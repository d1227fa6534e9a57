#include "engine/screens/Screen.h"

namespace veltrino::engine {

Screen::Screen() : juggler_(std::make_shared<Juggler>()) {}

Screen::~Screen() {
    // Nothing this screen started may run against its freed widgets, even if someone kept its clock.
    juggler_->purge();
}

void Screen::ensureBuilt() {
    if (built_) return;
    built_ = true;
    build();
}

void Screen::draw(Painter& painter) {
    ensureBuilt();
    Sprite::draw(painter);
}

}  // namespace veltrino::engine
