#pragma once

#include "engine/time/Clock.h"
#include "program/DesktopCoins.h"
#include "program/Program.h"
#include "program/ScriptedRun.h"

#include <filesystem>
#include <optional>

namespace veltrino::app {
struct Settings;
}  // namespace veltrino::app

namespace veltrino::program {

// One run of the game as the settings ask for it: the program, its analytics, its coins, the play
// script and the timed screenshot. The target's main() drives the loop: the desktop's runs it to the
// end, the browser's steps it once an animation frame.
class GameRun {
public:
    // Throws std::runtime_error for a malformed play script, before anything shows.
    GameRun(const app::Settings& settings, const std::filesystem::path& assetDir, Program::Surface surface,
            app::Veltrino::Sounds sounds = app::Veltrino::Sounds::AtStart);

    [[nodiscard]] Program& program() { return program_; }
    // After the loop ended: 0, or 1 when the script failed (told on stderr).
    [[nodiscard]] int exitCode() const;

private:
    engine::SystemClock clock_;
    Program program_;
    DesktopCoins coins_;
    std::optional<ScriptedRun> script_;
};

}  // namespace veltrino::program
