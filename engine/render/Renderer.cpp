/*
 * Draws one frame by running the device's begin and end around the painter's, with the tree in
 * between.
 */
#include "engine/render/Renderer.h"

#include "engine/display/DisplayObject.h"

namespace veltrino::engine {

void Renderer::render(DisplayObject& root, std::uint32_t clearRgb) {
    render(root,
           fitStage(static_cast<float>(device_.outputWidth()), static_cast<float>(device_.outputHeight())),
           clearRgb);
}

void Renderer::render(DisplayObject& root, const StageViewport& viewport, std::uint32_t clearRgb) {
    device_.beginFrame(clearRgb);
    painter_.begin(viewport.stageToWindow());
    root.render(painter_);
    // Sends the last batch, so it must precede endFrame.
    painter_.end();
    device_.endFrame();
}

}  // namespace veltrino::engine
