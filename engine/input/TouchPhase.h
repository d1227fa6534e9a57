/*
 * Names the phases a touch goes through, from Began to Ended.
 */
#pragma once

namespace veltrino::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

}  // namespace veltrino::engine
