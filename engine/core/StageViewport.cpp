/*
 * Fits the design box into a window and maps window points back to stage units.
 */
#include "engine/core/StageViewport.h"

#include <algorithm>

namespace veltrino::engine {

Point StageViewport::toStage(Point window) const {
    if (scaleX <= 0.f || scaleY <= 0.f) return {};
    return {(window.x - boxX) / scaleX, (window.y - boxY) / scaleY};
}

StageViewport fitStage(float windowWidth, float windowHeight) {
    const float w = std::max(windowWidth, 0.f);
    const float h = std::max(windowHeight, 0.f);
    // The tighter axis decides: a 760 by 2360 window gives min(1, 2) = 1, so the 1180-high box
    // leaves bars of 590 above and below.
    const float s = std::min(w / kDesignWidth, h / kDesignHeight);
    StageViewport fit;
    fit.boxWidth = kDesignWidth * s;
    fit.boxHeight = kDesignHeight * s;
    fit.boxX = (w - fit.boxWidth) / 2.f;
    fit.boxY = (h - fit.boxHeight) / 2.f;
    fit.scaleX = fit.boxWidth / kStageWidth;
    fit.scaleY = fit.boxHeight / kStageHeight;
    return fit;
}

}  // namespace veltrino::engine
