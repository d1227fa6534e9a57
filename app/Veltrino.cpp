/*
 * Starts the game in two steps. attach() shows the splash, queues the assets and creates the root
 * with the juggler stopped; rootCreated() then removes the splash, hands the queued assets to the
 * root and starts the juggler. attach() must come first, because rootCreated() uses root_ without
 * a check and moves pendingAssets_ away.
 */
#include "app/Veltrino.h"

#include "app/core/RootClass.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Trace.h"
#include "engine/display/Button.h"
#include "engine/platform/NativeWindow.h"
#include "engine/screens/Stage.h"
#include "engine/time/FrameLoop.h"

namespace veltrino::app {

Veltrino::Veltrino(Platform platform, std::filesystem::path assetDir, AppServices& services, Sounds sounds)
    : platform_(platform), assetDir_(std::move(assetDir)), services_(services), sounds_(sounds) {}

Veltrino::~Veltrino() {
    // root_ is null if attach() never ran.
    if (root_) root_->removeFromParent();
}

void Veltrino::attach() {
    platform_.window.setBackgroundColor(kBackgroundColor);

    // Fitted before the splash is shown, because the splash is drawn into this box.
    fitted_ = engine::fitStage(static_cast<float>(platform_.window.width()),
                               static_cast<float>(platform_.window.height()));

    auto splash = platform_.loader.loadTexture(assetDir_ / "textures" / "splash.png");
    platform_.window.showSplash({splash, 0, 0, splash->width(), splash->height()},
                                {fitted_.boxX, fitted_.boxY, fitted_.boxWidth, fitted_.boxHeight});

    pendingAssets_ = std::make_unique<engine::AssetStore>(platform_.loader, platform_.sounds);
    if (sounds_ == Sounds::AtStart) pendingAssets_->enqueue(assetDir_ / "audio");
    for (const char* folder : {"pex", "textures"}) pendingAssets_->enqueue(assetDir_ / folder);

    platform_.frames.juggler().stop();
    platform_.stage.setColor(kBackgroundColor);
    root_ = std::make_shared<RootClass>(platform_.stage, platform_.frames.juggler(), assetDir_, services_);
    platform_.stage.screenLayer().addChild(root_);

    buttonClicks_ = platform_.stage.buttonTriggered().connect([&sounds = platform_.sounds](engine::Button&) {
        // The sound may not be loaded yet, for example with Sounds::Later.
        if (sounds.hasSound(kClickSound)) sounds.play(kClickSound);
    });
}

void Veltrino::rootCreated() {
    // A splash that cannot be removed is only logged, so the game still starts.
    try {
        platform_.window.removeSplash();
    } catch (const std::exception& error) {
        engine::trace(std::string("start-up: the splash could not be removed: ") + error.what());
    }
    root_->start(std::move(pendingAssets_));
    platform_.frames.juggler().start();
}

}  // namespace veltrino::app
