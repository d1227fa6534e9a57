#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrino::engine {
class FrameHandler;
class Juggler;
class ParticleEmitter;
class Sprite;
}  // namespace veltrino::engine

namespace veltrino::app {

struct BoardEffects;
class ProfileStore;

// The particle glows of lit pads and the trail of a slide. The glow style in force lives in the
// profile record (`beatGlowStyle`) and is read at every spawn. Made without a board (the
// preparation screen) it only sets the style.
class ButtonGlowManager {
public:
    static constexpr std::string_view VeltrinoGlowStyle_normal = "normal";
    static constexpr std::string_view VeltrinoGlowStyle_flameBeats = "flameBeats";
    // The trail's step per frame on each axis; pad centres lie a multiple of it apart.
    static constexpr int maxVelValue = 20;

    // Where a board wants its glows: the pad-glow layer and, in front of it, the trail's.
    struct Board {
        engine::Juggler& juggler;
        const BoardEffects& effects;
        engine::Sprite& padGlows;
        engine::Sprite& trail;
    };

    explicit ButtonGlowManager(ProfileStore& store, std::optional<Board> board = std::nullopt);
    ~ButtonGlowManager();
    ButtonGlowManager(const ButtonGlowManager&) = delete;
    ButtonGlowManager& operator=(const ButtonGlowManager&) = delete;

    // Writes the store only when the stored style differs (or is missing).
    void setBeatGlowStyle(std::string_view name);

    void spawn(float x, float y);
    // Replaces any trail with a new one emitting at (x, y), moving towards its target every frame.
    void startSlide(float x, float y);
    void updateSlideTargetLoc(float x, float y);
    // The chain's glows go dark-cored and small, so the trail reads as one line through them.
    void setToSlideColors();
    void destoryAllButtonGlows();
    // The trail stops where it is and its last particles fade.
    void stopSlideGlow();

    [[nodiscard]] engine::ParticleEmitter* slidePex() const { return slidePex_.get(); }
    [[nodiscard]] const std::vector<std::shared_ptr<engine::ParticleEmitter>>& activeGlows() const {
        return activeGlows_;
    }

private:
    [[nodiscard]] bool flames() const;
    void moveSlide();
    void dropSlide();

    ProfileStore& store_;
    std::optional<Board> gameBoard_;
    int slidePexVelocityX_ = 0, slidePexVelocityY_ = 0;
    float slidePexTargetX_ = 0.f, slidePexTargetY_ = 0.f;
    std::shared_ptr<engine::ParticleEmitter> slidePex_;
    std::shared_ptr<engine::FrameHandler> slideMovement_;
    std::vector<std::shared_ptr<engine::ParticleEmitter>> activeGlows_;
};

}  // namespace veltrino::app
