/*
 * Plays a script against the running program. The constructor parses the whole file and adds
 * update() to the loop's pollers; each poll then moves the runner on, and a failure quits the
 * loop, as does the script's end when quitAtEnd_ is set. failure() keeps the message for whoever
 * asks after the loop.
 */
#include "program/ScriptedRun.h"

#include "app/core/AppServices.h"
#include "engine/assets/TextFile.h"
#include "engine/sdl/PixelImage.h"
#include "program/Program.h"

#include <stdexcept>

namespace veltrino::program {

ScriptedRun::ScriptedRun(Program& program, const engine::Clock& clock, const std::filesystem::path& file,
                         bool quitAtEnd)
    : GameScriptTarget(program.game(), program.services().device.keyboard),
      program_(program),
      file_(file),
      quitAtEnd_(quitAtEnd) {
    try {
        runner_.emplace(engine::parseScript(engine::readTextFile(file)),
                        static_cast<engine::ScriptTarget&>(*this), clock);
    } catch (const std::exception& error) {
        // Reading and parsing errors alike leave here as one type, with the file's name in front.
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    // The poller holds this object's address, so it must not move or go away while the loop runs.
    // GameRun builds it in place with emplace().
    program.loop().addPoller([this] { update(); });
}

void ScriptedRun::update() {
    // The poller stays registered after the last step, so later polls must do nothing.
    if (runner_->finished()) return;
    runner_->update();
    if (runner_->failure() || (quitAtEnd_ && runner_->finished())) program_.loop().quit();
}

std::optional<std::string> ScriptedRun::failure() const {
    if (!runner_->failure()) return std::nullopt;
    return file_.string() + ": " + runner_->failure()->what();
}

void ScriptedRun::saveScreenshot(const std::filesystem::path& file) {
    sdl::savePng(program_.loop().screenshot(), file);
}

void ScriptedRun::quit() { program_.loop().quit(); }

// A back key that nothing in the game took closes the program, just as the script's own quit does.
void ScriptedRun::backKeyNotTaken() { program_.loop().quit(); }

}  // namespace veltrino::program
