#pragma once

#include "engine/core/Point.h"
#include "engine/input/Touch.h"

#include <span>

namespace veltrino::engine {

class DisplayObject;

// One change of one touch, delivered to its target and then to each ancestor in turn.
class TouchEvent {
public:
    TouchEvent(const Touch& touch, std::span<const Touch> allTouches) : touch_(touch), all_(allTouches) {}

    [[nodiscard]] const Touch& touch() const { return touch_; }
    [[nodiscard]] int id() const { return touch_.id; }
    [[nodiscard]] TouchPhase phase() const { return touch_.phase; }
    [[nodiscard]] Point global() const { return touch_.global; }
    [[nodiscard]] Point locationIn(const DisplayObject& space) const;
    [[nodiscard]] DisplayObject* target() const { return touch_.target; }
    [[nodiscard]] DisplayObject* over() const { return touch_.over; }
    // Whether the finger is now over `object` or anything inside it (how a slide finds the next pad).
    [[nodiscard]] bool isOver(const DisplayObject& object) const;
    // The object whose listeners run now.
    [[nodiscard]] DisplayObject* currentTarget() const { return current_; }
    // Every touch down at the moment, this one included; the others are Stationary.
    [[nodiscard]] std::span<const Touch> allTouches() const { return all_; }

    // Ancestors further up do not get this event.
    void stopPropagation() { stopped_ = true; }
    [[nodiscard]] bool propagationStopped() const { return stopped_; }

    void setCurrentTarget(DisplayObject* object) { current_ = object; }

private:
    const Touch& touch_;
    std::span<const Touch> all_;
    DisplayObject* current_ = nullptr;
    bool stopped_ = false;
};

}  // namespace veltrino::engine
