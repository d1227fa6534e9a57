#pragma once

#include "engine/core/Signal.h"
#include "engine/core/StageViewport.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace veltrino::engine {
class AssetLoader;
class AssetStore;
class FrameLoop;
class NativeWindow;
class SoundPlayer;
class Stage;
}  // namespace veltrino::engine

namespace veltrino::app {

class RootClass;
struct AppServices;

// The entry object: attached to the native window, it fits the stage, shows the splash, queues the
// asset folders and creates the rendering layer with RootClass as its root.
class Veltrino {
public:
    static constexpr std::uint32_t kBackgroundColor = 0xEFEFEF;
    static constexpr const char* kClickSound = "click";

    struct Platform {
        engine::NativeWindow& window;
        engine::AssetLoader& loader;
        engine::SoundPlayer& sounds;
        engine::FrameLoop& frames;
        // Made before the game, so the services' dialogs and keyboard focus can sit on it.
        engine::Stage& stage;
    };

    // When the sounds' folder ("audio") is read: with the other assets before the first screen, or
    // later by the target itself (a web page fetches the sounds after its first screen).
    enum class Sounds { AtStart, Later };

    // `services` are made before the game and outlive it.
    Veltrino(Platform platform, std::filesystem::path assetDir, AppServices& services,
             Sounds sounds = Sounds::AtStart);
    ~Veltrino();
    Veltrino(const Veltrino&) = delete;
    Veltrino& operator=(const Veltrino&) = delete;

    // Window colour, fitted box, splash, the asset store with its queue, the stage colour and the root. The
    // frame clock stays stopped until the root is started.
    void attach();
    // The rendering layer's report that its root exists (after it has drawn its first frame): the splash
    // goes, the root starts with the asset store, the frame clock runs.
    void rootCreated();

    [[nodiscard]] engine::Stage& stage() { return platform_.stage; }
    [[nodiscard]] RootClass& root() { return *root_; }
    [[nodiscard]] const engine::StageViewport& fittedBox() const { return fitted_; }

private:
    Platform platform_;
    std::filesystem::path assetDir_;
    AppServices& services_;
    Sounds sounds_;
    engine::StageViewport fitted_;
    std::shared_ptr<RootClass> root_;
    std::unique_ptr<engine::AssetStore> pendingAssets_;
    // Every button of the game plays "click": set once here for all of them.
    engine::ScopedConnection buttonClicks_;
};

}  // namespace veltrino::app
