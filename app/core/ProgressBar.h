#pragma once

#include "engine/display/Sprite.h"
#include "engine/render/TextureRegion.h"

#include <memory>

namespace veltrino::engine {
class Image;
class Quad;
}  // namespace veltrino::engine

namespace veltrino::app {

// The loading bar: a dark rounded background, an inset grey gradient bar whose horizontal scale is the
// progress, and the logo, which sits above everything on `logoLayer` until hideLogo().
class ProgressBar : public engine::Sprite {
public:
    static constexpr float kLogoWidth = 632.f;
    static constexpr float kLogoHeight = 155.f;
    static constexpr float kLogoTop = 490.f;

    ProgressBar(int width, int height, engine::TextureRegion logo, engine::Sprite& logoLayer);
    ~ProgressBar() override;

    [[nodiscard]] double ratio() const { return ratio_; }
    // Clamped to 0..1.
    void setRatio(double ratio);
    void hideLogo();

    [[nodiscard]] const engine::Quad& background() const { return *background_; }
    [[nodiscard]] const engine::Quad& bar() const { return *bar_; }
    [[nodiscard]] const engine::Image* logo() const { return logo_.get(); }

private:
    std::shared_ptr<engine::Quad> background_;
    std::shared_ptr<engine::Quad> bar_;
    std::shared_ptr<engine::Image> logo_;
    double ratio_ = 0.0;
};

}  // namespace veltrino::app
