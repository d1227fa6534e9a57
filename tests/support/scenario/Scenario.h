#pragma once

#include "app/core/AppServices.h"
#include "app/core/Settings.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/AppActivation.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/screens/Stage.h"
#include "engine/script/Script.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/widgets/KeyboardFocus.h"
#include "program/services/HttpImageLoader.h"
#include "tests/support/FailingRecordWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/fakes/FakeFacebookService.h"
#include "tests/support/fakes/RecordingLinkOpener.h"
#include "tests/support/fakes/RecordingNativeWindow.h"
#include "tests/support/fakes/RecordingSoundPlayer.h"
#include "tests/support/scenario/RecordingDialogs.h"
#include "tests/support/scenario/ScriptedGameService.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::app {
class Veltrino;
}
namespace veltrino::engine {
class AssetLoader;
class Renderer;
}  // namespace veltrino::engine

namespace veltrino::support {

// The whole game with the built assets, its clock in the test's hand and every outside service a
// fake: the game service scripted by method, dialogs and toasts, sounds and the profile record kept
// for the test to read. Touches go in at stage points; what comes out is what the player would see.
// Headless by default; the offscreen backend draws real pixels for savePng(), in software. The window
// backend draws them in a window of the video driver with its hardware renderer where there is one
// (for benchmarks: GL trips the sanitizers' leak check).
class Scenario {
public:
    enum class Backend { Headless, Offscreen, Window };
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr const char* kGateway = "http://gateway.test/serverService/gateway.php/";
    static constexpr std::uint64_t kSeed = 1;  // every scenario draws the same values

    // What the player sees of one display object.
    struct Seen {
        std::string name;
        engine::Rect box;                 // on the stage
        std::optional<std::string> text;  // a label's
        bool picture = false;
    };

    explicit Scenario(Backend backend = Backend::Headless);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Attaches the game, draws its first frame and starts it (the frame clock runs from here).
    void boot();
    // boot() unless done, then frames until the first screen has slid in; throws after `limitSeconds`.
    void startUp(double limitSeconds = 10.0);

    // Frames of 1/60 s (the last one shorter) until the clock has moved by `seconds`.
    void advance(double seconds);
    void tap(engine::Point at);
    void drag(engine::Point from, engine::Point to, double seconds);
    void back();
    void type(std::string_view utf8);
    // Plays a script as `veltrino --script` would, frame by frame, until it ends; a step that cannot
    // be done throws its ScriptError.
    void play(std::string_view script, double limitSeconds = 60.0);

    // The navigator's screen, or empty before there is one.
    [[nodiscard]] std::string screenName() const;
    // The first visible object of that name, searching dialogs and toasts first, then the screens.
    [[nodiscard]] std::optional<Seen> see(std::string_view name);
    // The text of the visible label of that name; throws std::logic_error when there is none.
    [[nodiscard]] std::string labelText(std::string_view name);
    // Whether the game left by itself (the back key nobody took) or quit from a script.
    [[nodiscard]] bool left() const { return left_; }

    // Draws the current frame on the scenario's device (each frame does it by itself when headless).
    void draw();
    // Draws the current frame and saves it; offscreen only (std::logic_error otherwise).
    void savePng(const std::filesystem::path& file);

    // Iterations of the game's loop so far; a sound records the one it was started in.
    [[nodiscard]] std::uint64_t frameNumber() const { return frameNumber_; }
    // Touches as the backend reports them, for fingers held across frames (id 0 is the mouse).
    void pointer(int id, engine::TouchPhase phase, engine::Point at);

    [[nodiscard]] engine::ManualClock& clock() { return clock_; }
    [[nodiscard]] ScriptedGameService& service() { return service_; }
    [[nodiscard]] RecordingDialogs& dialogs() { return dialogs_; }
    [[nodiscard]] RecordingSoundPlayer& sounds() { return sounds_; }
    [[nodiscard]] app::ProfileStore& store() { return store_; }
    // The profile record's writes, to fail one.
    [[nodiscard]] FailingRecordWriter& storeWrites() { return storeWrites_; }
    [[nodiscard]] RecordingNativeWindow& window() { return window_; }
    [[nodiscard]] engine::AppActivation& activation() { return activation_; }
    [[nodiscard]] RecordingLinkOpener& links() { return links_; }
    // Answers each frame, after the game service's.
    [[nodiscard]] FakeFacebookService& facebook() { return facebook_; }
    // The device's maker text, which picks the iOS or the Android path.
    [[nodiscard]] engine::Platform& platform() { return platform_; }
    [[nodiscard]] engine::Stage& stage() { return stage_; }
    // The frame clock's juggler, which the overlays above the screens animate on.
    [[nodiscard]] engine::Juggler& juggler() { return frames_.juggler(); }
    [[nodiscard]] app::Veltrino& game() { return *game_; }

private:
    class Target;
    struct Offscreen;

    void frame(double seconds);

    Backend backend_;
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<engine::RenderDevice> headlessDevice_;
    engine::RenderDevice* device_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    RecordingSoundPlayer sounds_;
    std::unique_ptr<engine::AssetLoader> loader_;
    // A window the size of the design box, so the stage fills it.
    RecordingNativeWindow window_{static_cast<int>(engine::kDesignWidth),
                                  static_cast<int>(engine::kDesignHeight)};
    engine::ManualClock clock_;
    engine::FrameLoop frames_{clock_};
    engine::Stage stage_;

    TempFolder profile_;
    FailingRecordWriter storeWrites_;
    app::ProfileStore store_{profile_.path(), storeWrites_};
    ScriptedGameService service_{kGateway};
    std::unique_ptr<app::HttpImageLoader> images_;
    RecordingDialogs dialogs_{stage_};
    engine::KeyboardFocus keyboard_{stage_};
    engine::AppActivation activation_;
    engine::SeededRandom random_{kSeed};
    engine::Platform platform_{"Scenario"};
    RecordingLinkOpener links_;
    FakeFacebookService facebook_;
    app::Settings settings_;
    std::unique_ptr<app::AppServices> services_;

    std::unique_ptr<app::Veltrino> game_;
    std::unique_ptr<Target> target_;
    std::uint64_t frameNumber_ = 0;
    bool booted_ = false;
    bool left_ = false;
};

}  // namespace veltrino::support
