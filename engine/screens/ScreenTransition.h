#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/time/Juggler.h"

#include <functional>
#include <memory>

namespace veltrino::engine {

// Where a screen comes in from: one new to the history from the right, one gone back to from the left.
enum class SlideDirection { FromRight, FromLeft };

// How one screen replaces another.
class ScreenTransition {
public:
    virtual ~ScreenTransition() = default;

    // Moves `incoming` in and `outgoing` (null for the first screen) out on `juggler`, then calls `done`
    // once. Once `lifetime` has expired nothing runs any more, `done` included.
    virtual void run(DisplayObject* outgoing, DisplayObject& incoming, SlideDirection direction,
                     Juggler& juggler, std::weak_ptr<const void> lifetime, std::function<void()> done) = 0;
};

}  // namespace veltrino::engine
