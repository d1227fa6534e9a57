/*
 * Holds a shared list of animatables and passes each time step to them in the order they were
 * added. Removal empties slots and compact() erases them later, once no update is walking the
 * list. The factory methods create an object, add it and hand back a second owner.
 */
#include "engine/time/Juggler.h"

#include <algorithm>
#include <utility>

namespace veltrino::engine {

void Juggler::add(std::shared_ptr<Animatable> object) {
    // contains() ignores finished objects, so this refuses a duplicate only while the first entry
    // is still live.
    if (!object || object.get() == this || contains(object.get())) return;
    objects_.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    // Slots are emptied rather than erased so an update in progress keeps its place.
    for (auto& slot : objects_) {
        if (slot.get() == object) slot.reset();
    }
    compact();
}

bool Juggler::contains(const Animatable* object) const {
    return object != nullptr &&
           std::any_of(objects_.begin(), objects_.end(), [object](const std::shared_ptr<Animatable>& slot) {
               return slot.get() == object && !slot->isFinished();
           });
}

// The target is compared by address and not dereferenced. Emptied slots pass through the cast as
// null and are skipped.
void Juggler::removeTweens(const void* target) {
    for (auto& slot : objects_) {
        const auto* tween = dynamic_cast<const Tween*>(slot.get());
        if (tween != nullptr && tween->target() == target) slot.reset();
    }
    compact();
}

bool Juggler::containsTweens(const void* target) const {
    return std::any_of(objects_.begin(), objects_.end(), [target](const std::shared_ptr<Animatable>& slot) {
        const auto* tween = dynamic_cast<const Tween*>(slot.get());
        return tween != nullptr && tween->target() == target && !tween->isFinished();
    });
}

// Called from inside an update, this also keeps the objects later in the list from being advanced
// in that pass.
void Juggler::purge() {
    for (auto& slot : objects_) slot.reset();
    compact();
}

std::shared_ptr<Tween> Juggler::tween(const void* target, double duration, Transition transition) {
    auto created = std::make_shared<Tween>(target, duration, transition);
    add(created);
    return created;
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(std::function<void()> call, double delay, int repeatCount) {
    auto created = std::make_shared<DelayedCall>(std::move(call), delay, repeatCount);
    add(created);
    return created;
}

std::shared_ptr<FrameHandler> Juggler::onEnterFrame(std::function<void(double)> handler) {
    auto created = std::make_shared<FrameHandler>(std::move(handler));
    add(created);
    return created;
}

void Juggler::advanceTime(double seconds) {
    // Checked on entry only: a stop() from inside an update lets the current pass finish.
    if (!running_) return;
    elapsed_ += seconds;
    // A counter rather than a flag, since an update may start another on the same juggler; only
    // the outermost one compacts.
    ++depth_;
    // Objects added during this update sit beyond `count` and first move on the next one.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        // A local owner keeps the object alive even if it removes itself while advancing.
        const std::shared_ptr<Animatable> object = objects_[i];
        if (object && !object->isFinished()) object->advanceTime(seconds);
    }
    --depth_;
    compact();
}

void Juggler::compact() {
    if (depth_ > 0) return;
    std::erase_if(objects_,
                  [](const std::shared_ptr<Animatable>& slot) { return !slot || slot->isFinished(); });
}

}  // namespace veltrino::engine
