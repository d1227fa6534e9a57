#pragma once

#include "engine/formats/ParticleDescription.h"

#include <string_view>

namespace veltrino::engine {

// The upper bound for maxParticles; a description asking for more is refused rather than emitted.
inline constexpr int kMaxParticlesLimit = 10000;

// Reads a `<particleEmitterConfig>` document. Element names match without regard to case (the
// format is written both ways, e.g. "FinishParticleSizeVariance"); elements left out keep their
// defaults, except maxParticles and particleLifeSpan, which are required. Throws FormatError for
// malformed XML, another root, a non-numeric or missing value attribute, an unknown emitter type,
// maxParticles outside 0..kMaxParticlesLimit, or a lifespan that is not above 0.
[[nodiscard]] ParticleDescription parsePex(std::string_view xml);

}  // namespace veltrino::engine
