#pragma once

#include <string>
#include <vector>

#include "tools/synth/Sound.h"

namespace veltrino::tools {

struct NamedSound {
    std::string name;  // the asset name the game plays it by
    Sound sound;
};

// Every sound of the game, finished: offset removed, ends faded (loops left whole) and
// scaled to just below full scale, the pads of one set with one shared gain.
std::vector<NamedSound> buildSoundBank();

}  // namespace veltrino::tools
