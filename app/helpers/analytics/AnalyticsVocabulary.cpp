/*
 * Builds the analytics texts that carry run-time values. The exhibition label wraps
 * progressLabel(), so a change to the bracketed part shows in both.
 */
#include "app/helpers/analytics/AnalyticsVocabulary.h"

namespace veltrino::app::analytics {

std::string progressLabel(int currentMaxBeats, int gameStage) {
    return "[" + std::to_string(currentMaxBeats) + " beats - stage " + std::to_string(gameStage) + "]";
}

std::string exhibitionProgressLabel(int currentMaxBeats, int gameStage) {
    return std::string(label::ExhibitionGame) + " - " + progressLabel(currentMaxBeats, gameStage);
}

std::string stageLabel(int gameStage) { return std::to_string(gameStage); }

std::string viewCoinsAction(std::string_view previousScreen) {
    return "from_" + std::string(previousScreen.empty() ? screen_IndexScreen : previousScreen);
}

}  // namespace veltrino::app::analytics
