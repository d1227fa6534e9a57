#include "tests/e2e/demo_plan.h"

namespace veltrino::e2e {

std::vector<TurnPlan> demoPlan() {
    using enum PowerUp;
    using enum Slip;
    const Side p1 = Side::Starter, p2 = Side::Other;
    return {
        {p1, {FireBeats}, {}, {6}},
        {p2, {}, {}, {11}},
        {p1, {StrobeLight}, {WrongPad}, {1}},
        {p2, {}, {WrongPad}, {16}},
        {p1, {Heart}, {}, {4}},
        {p2, {Redemption}, {ChallengeWon}, {13}},
        {p1, {Blackout}, {}, {7}},
        {p2, {}, {}, {10}},
        {p1, {Synth}, {}, {2}},
        // The replay of nine beats ends stage 1; the new stage starts with two fresh beats.
        {p2, {}, {}, {5, 12}},
        {p1, {FireBeats}, {}, {8, 15}},
        {p2, {Redemption}, {ChallengeLost, WrongPad}, {}},
    };
}

}  // namespace veltrino::e2e
