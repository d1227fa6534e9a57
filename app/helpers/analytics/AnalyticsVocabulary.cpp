/*
 * Builds the analytics labels and actions that depend on run-time values; the exhibition label
 * wraps the plain progress label.
 */
#include "app/helpers/analytics/AnalyticsVocabulary.h"

namespace veltrino::app::analytics {

std::string progressLabel(int currentMaxBeats, int gameStage) {
    // Appended, not "[" + std::to_string(...): GCC 12 at -O3 reports that as an overlapping copy.
    std::string label = "[";
    label += std::to_string(currentMaxBeats);
    label += " beats - stage ";
    label += std::to_string(gameStage);
    label += ']';
    return label;
}

std::string exhibitionProgressLabel(int currentMaxBeats, int gameStage) {
    // The constant is a string_view, which + cannot join to a literal, so it becomes a string
    // first.
    return std::string(label::ExhibitionGame) + " - " + progressLabel(currentMaxBeats, gameStage);
}

std::string stageLabel(int gameStage) { return std::to_string(gameStage); }

std::string viewCoinsAction(std::string_view previousScreen) {
    return "from_" + std::string(previousScreen.empty() ? screen_IndexScreen : previousScreen);
}

}  // namespace veltrino::app::analytics
