/*
 * Holds the settings of a sideways slide (its length in seconds, its easing and how far it
 * travels) for run() to use.
 */
#pragma once

#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/time/Transition.h"

namespace veltrino::engine {

// Both screens slide sideways together by one stage width.
class SlideTransition final : public ScreenTransition {
public:
    explicit SlideTransition(double seconds = 1.0, Transition easing = Transition::EaseOut,
                             float distance = kStageWidth)
        : seconds_(seconds), easing_(easing), distance_(distance) {}

    void run(DisplayObject* outgoing, DisplayObject& incoming, SlideDirection direction, Juggler& juggler,
             std::weak_ptr<const void> lifetime, std::function<void()> done) override;

private:
    double seconds_;
    Transition easing_;
    // run() negates this for FromLeft, so a negative value would swap the two sides.
    float distance_;
};

}  // namespace veltrino::engine
