#include "engine/screens/ScreenNavigator.h"

#include <algorithm>
#include <stdexcept>

namespace veltrino::engine {

ScreenNavigator::ScreenNavigator(Stage& stage, Juggler& juggler) : stage_(stage), juggler_(juggler) {
    backKey_ =
        stage_.backKey().listen(BackKeyTier::Screen, [this] { return active_ && active_->onBackKey(); });
}

ScreenNavigator::~ScreenNavigator() {
    alive_.reset();  // a transition still running must not call back into this
    if (isTransitioning()) {
        stage_.touches().dropHeld();
        stage_.touches().setBlocked(false);
    }
    release(outgoing_);
    release(active_);
}

void ScreenNavigator::addScreen(std::string name, Factory factory) {
    if (!factory) throw std::invalid_argument("screen \"" + name + "\" has no factory");
    factories_[std::move(name)] = std::move(factory);
}

bool ScreenNavigator::hasScreen(std::string_view name) const { return factories_.contains(name); }

void ScreenNavigator::showScreen(std::string_view name) {
    if (!hasScreen(name)) throw std::invalid_argument("no screen named \"" + std::string(name) + "\"");
    queued_.emplace_back(name);
    showQueued();
}

void ScreenNavigator::showQueued() {
    while (!queued_.empty() && !showing_ && !isTransitioning()) {
        const std::string name = std::move(queued_.front());
        queued_.pop_front();
        // Compared when its turn comes, not when it was asked for: with A showing, B then A makes
        // two changes, B then B only one.
        if (active_ && name == activeName_) continue;
        show(name, factories_.find(name)->second);
    }
}

void ScreenNavigator::show(const std::string& name, const Factory& factory) {
    std::shared_ptr<Screen> screen = factory();
    if (!screen) throw std::runtime_error("the factory of screen \"" + name + "\" made no screen");

    SlideDirection direction = SlideDirection::FromRight;
    const auto known = std::find(history_.begin(), history_.end(), name);
    if (known != history_.end()) {
        direction = SlideDirection::FromLeft;
        history_.erase(known + 1, history_.end());
    } else {
        history_.push_back(name);
    }

    // A screen carries its name only while it is in place, so a play script waiting for it by name
    // taps nothing during a slide, which takes no touches.
    if (active_) active_->setName({});
    outgoing_ = std::move(active_);
    active_ = screen;
    activeName_ = name;
    screen->owner_ = this;
    juggler_.add(screen->juggler_);
    stage_.screenLayer().addChild(screen);
    if (outgoing_) stage_.touches().setBlocked(true);

    // Shows asked for while the screen sets itself up wait until it is in place.
    showing_ = true;
    try {
        screen->initialize();
    } catch (...) {
        showing_ = false;
        throw;
    }
    showing_ = false;

    if (outgoing_ && transition_) {
        transition_->run(outgoing_.get(), *screen, direction, juggler_, alive_,
                         [this] { finishTransition(); });
        return;
    }
    screen->setX(0.f);
    if (outgoing_) {
        finishTransition();
        return;
    }
    // In place at once: the notice waits for the next frame so the screen is set up and built the
    // same way as one that slides in.
    screen->juggler().delayedCall(
        [this, placed = screen.get(), alive = std::weak_ptr<char>(alive_)] {
            if (!alive.expired() && active_.get() == placed) announceArrival();
        },
        0.0);
}

void ScreenNavigator::finishTransition() {
    release(outgoing_);
    announceArrival();
    showQueued();
    // The touches that waited through the slide go to the screen now in place, unless it moved on.
    if (!isTransitioning()) stage_.touches().setBlocked(false);
}

void ScreenNavigator::announceArrival() {
    const std::shared_ptr<Screen> arrived = active_;  // kept alive if its notice shows the next screen
    arrived->ensureBuilt();
    arrived->setName(activeName_);
    arrived->onSlideInEnded();
}

void ScreenNavigator::release(std::shared_ptr<Screen>& screen) {
    if (!screen) return;
    juggler_.remove(screen->juggler_.get());
    screen->removeFromParent();
    screen.reset();
}

}  // namespace veltrino::engine
