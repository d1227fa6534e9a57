#pragma once

#include "engine/core/Point.h"
#include "engine/input/TouchPhase.h"

namespace veltrino::engine {

class DisplayObject;

// One finger as listeners see it. The object pointers are valid while the event is dispatched only.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point global;          // stage units
    Point previousGlobal;  // where the previous event of this touch was
    // The object the touch began on; it keeps the touch until it ends.
    DisplayObject* target = nullptr;
    // What is under the finger now (null: nothing that takes touches).
    DisplayObject* over = nullptr;
};

}  // namespace veltrino::engine
