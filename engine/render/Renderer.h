#pragma once

#include "engine/core/StageViewport.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>

namespace veltrino::engine {

class DisplayObject;

// Draws a display tree into the device's output, the stage fitted into it.
class Renderer {
public:
    explicit Renderer(RenderDevice& device) : device_(device), painter_(device) {}

    // One frame: clears to `clearRgb`, draws `root` through the viewport fitted to the output size.
    void render(DisplayObject& root, std::uint32_t clearRgb);
    // The same with a given viewport (the output and the window may differ on high-density screens).
    void render(DisplayObject& root, const StageViewport& viewport, std::uint32_t clearRgb);

    // Device calls of the last frame.
    [[nodiscard]] int lastDrawCalls() const { return painter_.drawCalls(); }

private:
    RenderDevice& device_;
    Painter painter_;
};

}  // namespace veltrino::engine
