/*
 * Wires the game to SDL, the profile store and the target's services, then starts it. The
 * constructor builds the members, each from earlier ones, and then connects what needs them
 * finished: the target's poller, the push client's factory and the focus followers. A focus change
 * reaches both the game lock and the push client, through a pointer that stays null until the push
 * helper asks for a client. boot() comes afterwards and draws the first frame.
 */
#include "program/Program.h"

#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/push/PushNotificationHelper.h"
#include "app/helpers/store/ProfileDir.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/platform/FacebookService.h"
#include "app/platform/HttpClient.h"
#include "engine/core/StageViewport.h"
#include "engine/core/Trace.h"
#include "program/services/DesktopPushClient.h"
#include "program/services/ServiceJsonClient.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <random>
#include <string>

namespace veltrino::program {

namespace {

// Anything but "left" or "right", an empty value too, means the whole screen.
sdl::ScreenPart screenPart(const std::string& side) {
    if (side == "left") return sdl::ScreenPart::LeftHalf;
    if (side == "right") return sdl::ScreenPart::RightHalf;
    return sdl::ScreenPart::Whole;
}

std::unique_ptr<sdl::SdlScreen> makeScreen(const sdl::SdlContext& context, Program::Surface surface,
                                           const std::string& windowSide) {
    // At most the surface's size, and no larger than the screen (or its half) it opens on.
    if (surface.window && context.hasDisplay())
        return sdl::SdlScreen::window("Veltrino", surface.width, surface.height, screenPart(windowSide));
    // Offscreen draws the design box at one pixel per unit unless told otherwise.
    if (surface.window || surface.width <= 0 || surface.height <= 0) {
        // Reached when a window was wanted but there is no display, or when a side is missing.
        // Both sides are replaced together, so 800 by 0 becomes the full design box and never a
        // mix of the two.
        surface.width = static_cast<int>(engine::kDesignWidth);
        surface.height = static_cast<int>(engine::kDesignHeight);
    }
    return sdl::SdlScreen::offscreen(surface.width, surface.height);
}

// Buffers of 256 KB and more (decoded pictures and sounds, textures in software) are mapped from the
// system each on its own and given back when freed. glibc otherwise raises that bound as such buffers
// are freed, so the loading's scratch buffers came from the heap and left holes in it that the
// process kept (some 16 MB after start-up).
void keepLargeBuffersOutOfTheHeap() {
#ifdef __GLIBC__
    constexpr int kLargeBuffer = 256 * 1024;
    // Setting the threshold by hand also turns off glibc's own adjusting of it, so it stays at
    // 262144 bytes for the whole run.
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

}  // namespace

// The store, the game lock and the analytics all get their folder from here, so they agree on one.
std::filesystem::path profileFolder(const app::Settings& settings) {
    return settings.profileDir.empty() ? app::defaultProfileDir() : settings.profileDir;
}

// Members are initialised in the order the header declares them, whatever the order written here,
// so a new one must be declared after what it uses. loader_ takes sounds_, which is not listed but
// is declared earlier. The callbacks that capture this may reach members not yet built:
// widgetFonts() goes through game_, the last one, so nothing may call it during construction.
Program::Program(const app::Settings& settings, const std::filesystem::path& assetDir, engine::Clock& clock,
                 Surface surface, app::Veltrino::Sounds sounds)
    : settings_(settings),
      context_(surface.window),
      screen_(makeScreen(context_, surface, settings.windowSide)),
      loader_(screen_->device(), sounds_),
      frames_(clock),
      loop_(*screen_, frames_),
      random_(settings.seed.value_or(std::random_device{}())),
      platform_(app::devicePlatform(SDL_GetPlatform(), settings.platform)),
      store_(profileFolder(settings)),
      gameLock_(profileFolder(settings)),
      dialogs_(
          stage_, frames_.juggler(), [this] { return widgetFonts(); }, platform_),
      target_(makeTargetServices(settings, frames_.timers(), store_, links_, dialogs_)),
      images_(target_->http(), loader_, frames_.timers()),
      clipboard_(loop_.window()),
      keyboard_(stage_, &clipboard_),
      keyboardFollowsFocus_(keyboard_.changed().connect(
          [this](engine::TextInputListener* focused) { loop_.window().setTextInputListener(focused); })),
      services_{{{target_->http(), store_, settings.gateway, app::RootClass::appPushNotifyDeveopmentMode,
                  [this] { return target_->facebook().accessToken(); }},
                 frames_.timers(),
                 dialogs_},
                {clock, frames_.timers(), keyboard_, loop_.window(), sounds_, loop_.appActivation(), random_,
                 platform_},
                store_,
                {target_->http(), images_, dialogs_, links_, settings_, &target_->facebook()},
                {app::CurrentGameManager::getInstance(), app::AdsPurchasesHelper::getInstance(),
                 app::AnalyticsHelper::getInstance(), app::PushNotificationHelper::getInstance()}},
      game_({loop_.window(), loader_, sounds_, frames_, stage_}, assetDir, services_, sounds) {
    sounds_.setSoundsArriving(sounds == app::Veltrino::Sounds::Later);
    keepLargeBuffersOutOfTheHeap();  // before the assets load
    // The target may only make progress when polled, so it is hooked into the loop before boot()
    // takes the first step.
    loop_.addPoller([this] { target_->poll(); });
    services_.gameWide.push.useServices(
        [this](const std::string& senderId) {
            // Called by the push helper when it wants a client, with the sender id to use. The
            // push route sits on the gateway's origin, like the wallet's.
            auto client = std::make_unique<app::DesktopPushClient>(
                target_->http(), frames_.timers(), store_, dialogs_,
                app::originOf(settings_.gateway) + "/push/", senderId);
            // Ownership goes to the helper with the return, so this pointer only borrows the
            // client and is good for as long as the helper keeps it.
            pushClient_ = client.get();
            // The focus signals tell of changes only, so a client made in mid-run has to be given
            // the present state first.
            pushClient_->setActive(loop_.appActivation().isActive());
            return client;
        },
        store_, platform_, settings.pushSenderId);
    // Shared by both signals so that the lock and the client hear the same value. The null test
    // covers focus changes that come before there is a client.
    const auto focus = [this](bool focused) {
        gameLock_.setFocused(focused);
        if (pushClient_ != nullptr) pushClient_->setActive(focused);
    };
    // The connections are scoped: they must be kept in focusFollowers_, or they would end at once
    // and the focus would go unnoticed.
    focusFollowers_.emplace_back(loop_.appActivation().activated().connect([focus] { focus(true); }));
    focusFollowers_.emplace_back(loop_.appActivation().deactivated().connect([focus] { focus(false); }));
    engine::trace(app::describeSettings(settings));
    engine::trace(audio_.format().describe());
    engine::trace("random: seed " + std::to_string(random_.seed()) + " (--seed replays this run)");
}

Program::~Program() = default;

engine::WidgetFonts Program::widgetFonts() {
    const app::GameAssets& assets = game_.root().gameAssets();
    return engine::WidgetFonts{assets.RobotoRegularFont(), assets.RobotoBoldFont()};
}

// The order matters. The game is attached before the stage goes to the loop, so the first step has
// something to draw, and rootCreated() comes last, so its work starts with the splash already on
// screen.
void Program::boot() {
    game_.attach();
    loop_.setStage(&stage_);
    loop_.step();  // the first frame, with the splash
    game_.rootCreated();
}

}  // namespace veltrino::program
