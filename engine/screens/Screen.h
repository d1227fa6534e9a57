#pragma once

#include "engine/display/Sprite.h"
#include "engine/time/Juggler.h"

#include <memory>
#include <utility>

namespace veltrino::engine {

class ScreenNavigator;

// One screen of the game. The navigator makes a new one each time it is shown and releases it (with
// its widgets, tweens, delayed calls and anything it owns) when the next screen has slid in.
// Life cycle: initialize() once when added to the stage, build() before it is first drawn,
// onSlideInEnded() once in place, the destructor when replaced.
class Screen : public Sprite {
public:
    Screen();
    ~Screen() override;

    // The navigator that shows this screen; set before initialize().
    [[nodiscard]] ScreenNavigator& owner() const { return *owner_; }
    // This screen's frame clock; it runs while the app's does and is dropped with the screen.
    [[nodiscard]] Juggler& juggler() { return *juggler_; }
    [[nodiscard]] bool isBuilt() const { return built_; }

    // `callback` wrapped so that it does nothing once this screen is gone: what replies, timers and
    // outside services call back into.
    template <class Callback>
    [[nodiscard]] auto bind(Callback callback) const {
        return [alive = std::weak_ptr<const void>(lifetimeToken()),
                callback = std::move(callback)](auto&&... args) {
            if (alive.expired()) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }

    // The back key while this is the current screen and no dialog took it; true swallows it.
    virtual bool onBackKey() { return false; }

    // This screen has come to rest in place: the slide-in has ended, or it was shown without one.
    // Always after build(), once per showing.
    virtual void onSlideInEnded() {}

protected:
    // Set-up that needs the navigator and the stage: page views, listeners, requests.
    virtual void initialize() {}
    // Makes the widgets.
    virtual void build() {}

    void draw(Painter& painter) override;

private:
    friend class ScreenNavigator;

    void ensureBuilt();

    ScreenNavigator* owner_ = nullptr;
    std::shared_ptr<Juggler> juggler_;
    bool built_ = false;
};

}  // namespace veltrino::engine
