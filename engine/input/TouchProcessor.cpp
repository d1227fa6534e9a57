/*
 * Pointer reports enter through onPointer, which queues them while blocked or passes them to begin
 * and update. These keep the list of fingers that are down, and update hands a copy of the changed
 * touch to dispatch, which walks from the target up through its parents. Listeners run inside
 * dispatch and may release display objects or call back into this class, so objects are watched
 * through lifetime tokens and list entries are copied beforehand.
 */
#include "engine/input/TouchProcessor.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/input/TouchEvent.h"

#include <utility>
#include <vector>

namespace veltrino::engine {
namespace {

// Pairs a raw pointer with a weak reference to the object's lifetime token; the pointer may be
// used only while the token lives.
struct Guarded {
    DisplayObject* object;
    std::weak_ptr<const void> alive;
};

Guarded guard(DisplayObject* object) {
    return object != nullptr ? Guarded{object, object->lifetimeToken()} : Guarded{nullptr, {}};
}

// A guard made from null holds an empty weak_ptr, which counts as expired, so it gives null as
// well.
DisplayObject* aliveOrNull(const Guarded& guarded) {
    return guarded.alive.expired() ? nullptr : guarded.object;
}

}  // namespace

void TouchProcessor::onPointer(int id, TouchPhase phase, float stageX, float stageY) {
    const Point at{stageX, stageY};
    std::size_t index = find(id);
    if (phase == TouchPhase::Began) {
        if (index < active_.size()) update(index, TouchPhase::Ended, active_[index].touch.global);
        if (blocked_) {
            hold(id, phase, at);
        } else {
            begin(id, at);
        }
        return;
    }
    // Once a finger's Began waits, its later reports must wait behind it, or its end could be
    // handled before its beginning.
    if (std::find(heldIds_.begin(), heldIds_.end(), id) != heldIds_.end()) {
        hold(id, phase, at);
        return;
    }
    // find() answers active_.size() for an unknown id, which includes a finger whose Began hit
    // nothing.
    if (index >= active_.size()) return;
    if (phase == TouchPhase::Moved && at == active_[index].touch.global) phase = TouchPhase::Stationary;
    update(index, phase, at);
}

void TouchProcessor::setBlocked(bool blocked) {
    blocked_ = blocked;
    if (blocked_) return;
    // Delivered as they came; one may start another slide, which holds the rest again.
    const std::vector<Held> waiting = std::exchange(held_, {});
    // Must be emptied before the replay, or onPointer would find the ids here and queue the same
    // reports again.
    heldIds_.clear();
    for (const Held& report : waiting) onPointer(report.id, report.phase, report.at.x, report.at.y);
}

void TouchProcessor::dropHeld() {
    held_.clear();
    heldIds_.clear();
}

void TouchProcessor::hold(int id, TouchPhase phase, Point at) {
    if (phase == TouchPhase::Began && std::find(heldIds_.begin(), heldIds_.end(), id) == heldIds_.end())
        heldIds_.push_back(id);
    // Only moves are dropped at the limit. Losing an Ended would leave a touch down after the
    // replay.
    if (phase == TouchPhase::Moved && held_.size() >= kMaxHeld) return;
    held_.push_back({id, phase, at});
}

void TouchProcessor::cancelAll() {
    dropHeld();
    while (!active_.empty()) update(active_.size() - 1, TouchPhase::Ended, active_.back().touch.global);
}

void TouchProcessor::begin(int id, Point at) {
    DisplayObject* target = hitAt(at);
    // Outside everything that takes touches (the bars around the stage): no one to give it to.
    if (target == nullptr) return;
    Active started;
    started.touch.id = id;
    started.touch.global = started.touch.previousGlobal = at;
    started.touch.target = target;
    started.targetAlive = target->lifetimeToken();
    active_.push_back(std::move(started));
    update(active_.size() - 1, TouchPhase::Began, at);
}

// A touch at (10, 10) that moves to (14, 10) goes out with previousGlobal (10, 10) and global (14,
// 10); at Began both are the same point.
void TouchProcessor::update(std::size_t index, TouchPhase phase, Point at) {
    Active& changed = active_[index];
    changed.touch.previousGlobal = phase == TouchPhase::Began ? at : changed.touch.global;
    changed.touch.global = at;
    changed.touch.phase = phase;
    // Copied because the erase below invalidates `changed`, and listeners may change active_ too.
    const Touch touch = changed.touch;
    const std::weak_ptr<const void> targetAlive = changed.targetAlive;
    if (phase == TouchPhase::Ended) active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
    dispatch(touch, targetAlive);
}

void TouchProcessor::dispatch(Touch touch, const std::weak_ptr<const void>& targetAlive) {
    if (targetAlive.expired()) return;
    const Guarded over = guard(hitAt(touch.global));
    touch.over = over.object;

    // The path is fixed before anyone runs: a listener may move or release objects on it.
    std::vector<Guarded> path;
    for (DisplayObject* node = touch.target; node != nullptr; node = node->parent())
        path.push_back(guard(node));

    std::vector<Touch> all;
    all.reserve(active_.size() + 1);
    for (const Active& other : active_) {
        // This touch's own entry is skipped since its up-to-date copy is appended last. An Ended
        // touch has already left active_, hence the extra place reserved.
        if (other.touch.id == touch.id || other.targetAlive.expired()) continue;
        Touch still = other.touch;
        still.phase = TouchPhase::Stationary;
        still.over = hitAt(still.global);
        all.push_back(still);
    }
    all.push_back(touch);

    // The event refers to all.back(), so `all` must not grow from here on, and the changes made to
    // that element in the loop show through the event.
    TouchEvent event(all.back(), all);
    for (const Guarded& node : path) {
        DisplayObject* current = aliveOrNull(node);
        // A released node is passed over, but its former ancestors still get the event.
        if (current == nullptr) continue;
        // Looked up again for each node, because the listener before may have released the target
        // or the object under the finger.
        all.back().target = aliveOrNull(path.front());
        all.back().over = aliveOrNull(over);
        event.setCurrentTarget(current);
        current->dispatchTouch(event);
        if (event.propagationStopped()) break;
    }
}

DisplayObject* TouchProcessor::hitAt(Point global) const {
    return root_.hitTest(root_.globalToLocal(global));
}

std::size_t TouchProcessor::find(int id) const {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i].touch.id == id) return i;
    }
    return active_.size();
}

}  // namespace veltrino::engine
