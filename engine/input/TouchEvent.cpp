/*
 * Answers position questions about a touch relative to a display object, from the stage position
 * and the object under the finger.
 */
#include "engine/input/TouchEvent.h"

#include "engine/display/DisplayObject.h"

namespace veltrino::engine {

Point TouchEvent::locationIn(const DisplayObject& space) const { return space.globalToLocal(touch_.global); }

bool TouchEvent::isOver(const DisplayObject& object) const {
    return touch_.over != nullptr && object.isAncestorOf(*touch_.over);
}

}  // namespace veltrino::engine
