#pragma once

#include "engine/core/Point.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace veltrino::engine {

class DisplayObject;

// Turns the backend's pointer reports into touch events on the display tree. Every id is its own
// finger: it is hit-tested once when it begins and stays with that object until it ends.
class TouchProcessor {
public:
    explicit TouchProcessor(DisplayObject& root) : root_(root) {}

    // Stage units. A Moved report that does not move is passed on as Stationary; reports for an id
    // that is not down (its Began was blocked or never came) are dropped; a second Began for an id
    // that is down ends the first touch.
    void onPointer(int id, TouchPhase phase, float stageX, float stageY);
    // Ends every touch at its last place and forgets those waiting (the window lost focus, the app went
    // to the background).
    void cancelAll();

    // While blocked (a screen transition runs), new touches wait, with whatever their fingers do next,
    // and touches already down go on. Unblocking delivers what waited, in order, to what is under it
    // then: a tap on a screen sliding in reaches it once it is in place.
    void setBlocked(bool blocked);
    [[nodiscard]] bool blocked() const { return blocked_; }
    // Forgets what waited (the screens it was for are going).
    void dropHeld();

    [[nodiscard]] std::size_t activeTouchCount() const { return active_.size(); }

private:
    struct Active {
        Touch touch;
        std::weak_ptr<const void> targetAlive;
    };
    struct Held {
        int id;
        TouchPhase phase;
        Point at;
    };
    // A finger held down over a whole slide reports a move a frame: past this, its moves are dropped.
    static constexpr std::size_t kMaxHeld = 256;

    void hold(int id, TouchPhase phase, Point at);

    void begin(int id, Point at);
    // Ended touches leave the list before their last event goes out.
    void update(std::size_t index, TouchPhase phase, Point at);
    void dispatch(Touch touch, const std::weak_ptr<const void>& targetAlive);
    [[nodiscard]] DisplayObject* hitAt(Point global) const;
    [[nodiscard]] std::size_t find(int id) const;

    DisplayObject& root_;
    std::vector<Active> active_;
    std::vector<Held> held_;
    std::vector<int> heldIds_;  // fingers whose touch began while blocked
    bool blocked_ = false;
};

}  // namespace veltrino::engine
