/*
 * Builds records with only type, pad and length filled in; a pause carries pad 0.
 */
#include "tests/support/scenario/Beats.h"

#include <string>

namespace veltrino::support {

app::BeatRecord beat(int pad, double millis) {
    return {std::string(app::BeatRecord::typeBeat), pad, {}, {}, {}, {}, {}, millis};
}

app::BeatRecord pause(double millis) {
    return {std::string(app::BeatRecord::typePause), 0, {}, {}, {}, {}, {}, millis};
}

}  // namespace veltrino::support
