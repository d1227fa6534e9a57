/*
 * Assembles one run in its constructor: the program and its coins as members, then analytics, the
 * script, the boot and the timed screenshot. Script and screenshot both end the run by quitting
 * the program's loop, and exitCode() then turns the script's outcome into a process result.
 */
#include "program/GameRun.h"

#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "engine/sdl/PixelImage.h"
#include "program/services/JsonLinesAnalyticsService.h"

#include <iostream>
#include <memory>

namespace veltrino::program {

GameRun::GameRun(const app::Settings& settings, const std::filesystem::path& assetDir,
                 Program::Surface surface, app::Veltrino::Sounds sounds)
    : program_(settings, assetDir, clock_, surface, sounds), coins_(program_, settings) {
    app::HttpClient& http = program_.services().outside.http;
    // An empty setting becomes nullopt, so the analytics service is given no collector to send to.
    const auto collector = settings.analyticsCollector.empty()
                               ? std::nullopt
                               : std::optional(app::AnalyticsCollector{http, settings.analyticsCollector});
    app::AnalyticsHelper::getInstance().useService(
        std::make_shared<app::JsonLinesAnalyticsService>(profileFolder(settings), clock_, collector),
        settings.analyticsTrackingId);

    // Read before anything shows, so a malformed script stops the run at once. Offscreen nobody could
    // close the program, so the script's end ends it.
    if (!settings.scriptFile.empty())
        script_.emplace(program_, clock_, settings.scriptFile, settings.offscreen);
    program_.boot();
    if (!settings.screenshotFile.empty()) {
        // The file name is copied into the callback, since the caller's settings need not live
        // until the timer fires.
        program_.frames().timers().start(settings.screenshotAt, [this, file = settings.screenshotFile] {
            sdl::savePng(program_.loop().screenshot(), file);
            program_.loop().quit();
        });
    }
}

int GameRun::exitCode() const {
    // A run without a script, or whose script had no failure, counts as a success.
    if (const auto failure = script_ ? script_->failure() : std::nullopt) {
        std::cerr << "veltrino: " << *failure << '\n';
        return 1;
    }
    return 0;
}

}  // namespace veltrino::program
