#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "app/core/GameAssets.h"
#include "app/model/BeatRecord.h"
#include "engine/core/Point.h"
#include "engine/core/Signal.h"
#include "engine/input/TouchPhase.h"
#include "engine/screens/Screen.h"
#include "engine/time/TimerQueue.h"

namespace veltrino::engine {
class Button;
class Image;
class ParticleEmitter;
class TextField;
class TouchEvent;
class Tween;
}  // namespace veltrino::engine

namespace veltrino::app {

class AnalyticsHelper;
struct BoardEffects;
class BoardPowerUps;
class ButtonGlowManager;
class CurrentGameManager;
class GameBoardSoundsManager;
class PlayerStatsObject;
class ProfileStore;
struct DeviceServices;
struct OutsideServices;

// The board a turn is played on: sixteen pads, the beat counter, the stats bar and the captions and
// buttons of the phase. It watches the sequence, judges the replay and records the new beats; the
// current game state says which phase it starts in and carries the outcome to the next screen.
class GameBoard final : public engine::Screen {
public:
    GameBoard(const GameAssets& assets, DeviceServices& device, ProfileStore& store, CurrentGameManager& game,
              AnalyticsHelper& analytics, OutsideServices& outside);
    ~GameBoard() override;

    // The power-ups' part of the board; before the board is first drawn.
    void usePowerUps(std::unique_ptr<BoardPowerUps> powerUps);

    bool onBackKey() override { return true; }

    // The pad's number 1 to 16, 0 for anything else; the pad of a number (pad 1 outside 1 to 16).
    [[nodiscard]] int returnBeatNo(const engine::DisplayObject* pad) const;
    [[nodiscard]] engine::Image& returnBeatImage(int n) const;
    [[nodiscard]] engine::Sprite& boardGroup() const { return *boardGroup_; }
    [[nodiscard]] int beatNo() const { return beatNo_; }
    [[nodiscard]] int currentPlayBackIndex() const { return currentPlayBackIndex_; }
    [[nodiscard]] const BeatSequence& beatRecordingArr() const { return beatRecordingArr_; }
    [[nodiscard]] const ButtonGlowManager& glowManager() const { return *glowManager_; }

    // What the redemption challenge does to the board. Opening: the phase's buttons and captions and
    // the counter go, and the pads are cleared.
    void clearForRedemption();
    // The stats bar and the logo fade to `alpha`.
    void fadeHeader(float alpha, double seconds);
    // Stopped: the board takes no more touches, its pads are cleared and the beat sounds stop.
    void endRedemptionTouches();
    // A life lost on this board: its pads fall away to the life-lost or the game-over screen.
    void loseLife();
    // Won: nothing counted and nothing lost any more, a counter from 0, the pads cleared.
    void resumeAfterRedemption();
    // Then the plain background and a new watch caption, which starts the playback again.
    void watchAgain();

protected:
    void initialize() override;
    void build() override;

private:
    static constexpr double kCaptionSlide = 1.0;

    // Phases.
    void officialStart();
    void setupPlayPhase();
    void highlightBeat(engine::Image& pad);
    void clearBeats();
    void makeTheBeatsFall(std::string_view goToWhatScreen);

    // Watching.
    void watchTheBeatsData();
    void startPlaybackTimer(double millis);
    void playbackTimerFired();
    void rewindTriggered();
    void skipTriggered();
    void addWatchButtons();
    void removeWatchButtons();

    // Replaying and recording.
    void listenForTouches();
    void beatTouch(engine::TouchEvent& event);
    void recordOrCheckPlayAssistant(engine::TouchPhase phase, engine::Image& pad);
    void checkIfPlayOrRecordIsOver();
    void wrongBeat();
    void startRecordBeat(std::string_view type = BeatRecord::typePause, int beat = 0);
    void stopRecordBeat();
    void setupRecordItems();
    void addRecordButtons();
    void undoTriggered();
    void confirmTriggered();
    void showConfirm(bool active);

    // The background style of a record put in force (its strobe), or none and the plain background.
    void applyBackgroundOf(const BeatRecord* record);
    void stopStrobe();
    void restoreBackground();
    [[nodiscard]] const BeatRecord* recordAt(int index) const;
    [[nodiscard]] bool watchingOrReplaying() const;

    // Captions and the counter.
    std::shared_ptr<engine::Image> caption(const char* name) const;
    // Adds the caption beyond the right edge and slides it to the centre; the tween takes more set-up.
    engine::Tween& slideIn(const std::shared_ptr<engine::Image>& caption, double seconds);
    void removeCaption(std::shared_ptr<engine::Image>& caption);
    void updateCounter();
    std::shared_ptr<engine::Button> controlButton(const char* picture, int besidePad) const;

    const GameAssets& assets_;
    DeviceServices& device_;
    ProfileStore& store_;
    CurrentGameManager& game_;
    AnalyticsHelper& analytics_;
    OutsideServices& outside_;
    std::unique_ptr<BoardPowerUps> powerUps_;
    std::unique_ptr<GameBoardSoundsManager> sounds_;
    std::unique_ptr<BoardEffects> effects_;
    std::unique_ptr<ButtonGlowManager> glowManager_;

    std::shared_ptr<engine::Image> logo_;
    std::shared_ptr<engine::TextField> counter_;
    std::shared_ptr<engine::Sprite> boardGroup_;
    std::shared_ptr<engine::Image> background_;
    std::array<std::shared_ptr<engine::Image>, 16> pads_;
    std::shared_ptr<engine::Sprite> padGlowLayer_, trailLayer_;
    std::shared_ptr<PlayerStatsObject> stats_;
    std::array<std::shared_ptr<engine::Image>, 4> chainGlows_;
    std::array<bool, 4> chainGlowFading_{};
    std::shared_ptr<engine::Image> watchCaption_, recordCaption_, playCaption_;
    std::shared_ptr<engine::Button> rewindBtn_, skipBtn_, undoBtn_, confirmBtn_;
    std::shared_ptr<engine::ParticleEmitter> confirmGlow_;
    engine::ScopedConnection rewindListening_, skipListening_, undoListening_, confirmListening_;
    engine::ScopedConnection touchListening_;

    engine::TimerHandle playbackTimer_, endHold_;
    double playbackDue_ = 0;  // when the running playback timer is due, so durations never drift

    int beatNo_ = 0;
    const engine::DisplayObject* currentBeat_ = nullptr;
    int currentPlayBackIndex_ = 0;
    int restartSavedCurrentBeat_ = 0;
    bool currentlyLosingLife_ = false;
    bool alreadyAtMaxSlide_ = false;
    bool atLeastHitTheFirstBeat_ = false;
    bool finishedPlayBack_ = false;
    std::optional<engine::Point> touchPoint_;
    std::optional<int> followedTouch_;  // the one finger the board follows
    BeatRecord currentRecodingObj_;
    bool alreadyStartedRec_ = false;
    BeatSequence beatRecordingArr_;
};

}  // namespace veltrino::app
