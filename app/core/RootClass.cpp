/*
 * Takes the game from an empty stage to its first screen and owns what that needs. start()
 * receives the asset store, loads the fonts and the logo at once and queues the rest; progress
 * reports move the bar, the first report of exactly 1 starts a short pause on the juggler, and the
 * end of the pause removes the bar and builds the navigator with a factory for each screen. The
 * factories hold references to the asset wrapper and the services, so both must outlive the
 * navigator.
 */
#include "app/core/RootClass.h"

#include "app/Screens/ChooseOpponent.h"
#include "app/Screens/CoinsScreen.h"
#include "app/Screens/EmailCreateOrLogin.h"
#include "app/Screens/IndexScreen.h"
#include "app/Screens/InitScreen.h"
#include "app/Screens/SettingsScreen.h"
#include "app/Screens/StartGameFacebookFriends.h"
#include "app/Screens/StartGameUsernames.h"
#include "app/Screens/gameplay/AdvanceStage.h"
#include "app/Screens/gameplay/CompleteTurn.h"
#include "app/Screens/gameplay/GameBoard.h"
#include "app/Screens/gameplay/GameOver.h"
#include "app/Screens/gameplay/HelpScreen.h"
#include "app/Screens/gameplay/LoseLife.h"
#include "app/Screens/gameplay/PowerUpsOnBoard.h"
#include "app/Screens/gameplay/Prepare.h"
#include "app/core/AppServices.h"
#include "app/core/ProgressBar.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/SlideTransition.h"
#include "engine/screens/Stage.h"
#include "engine/time/Juggler.h"

#include <stdexcept>

namespace veltrino::app {

namespace {

// Each screen gets what it uses; the references outlive the navigator that calls the factory.
template <class T, class... Uses>
engine::ScreenNavigator::Factory make(Uses&... uses) {
    // The captures refer to the objects passed in, not to make's parameters, so they stay valid
    // after it returns. Pass only objects that stay in place, such as members of services_ or the
    // wrapper in gameAssets_, and never a local of buildScreens(). Each call of the factory makes
    // a new screen.
    return [&uses...] { return std::make_shared<T>(uses...); };
}

constexpr int kBarWidth = 175;
constexpr int kBarHeight = 20;
// On a stage 1000 units high the bar would start at 850.
constexpr float kBarTop = 0.85f;  // of the stage height

}  // namespace

// Only stores what it is given. Until start() gameAssets() throws, and until loading is complete
// navigator() is null.
RootClass::RootClass(engine::Stage& stage, engine::Juggler& juggler, std::filesystem::path assetDir,
                     AppServices& services)
    : stage_(stage), juggler_(juggler), assetDir_(std::move(assetDir)), services_(services) {
    setName("root");
}

RootClass::~RootClass() {
    // The juggler is not owned here and may still hold the call, whose lambda captures `this`;
    // cancelling keeps it from reaching a destroyed root.
    if (pause_) pause_->cancel();
    navigator_.reset();  // the screens go before the assets they were handed
}

void RootClass::start(std::unique_ptr<engine::AssetStore> assets) {
    // The store must be in its member first, because the GameAssets made next keeps a reference to
    // it.
    assets_ = std::move(assets);
    gameAssets_.emplace(*assets_);
    for (const char* font : {GameAssets::kRegularFont, GameAssets::kBoldFont})
        assets_->loadFontNow(assetDir_ / "fonts", font);

    // The logo cannot wait for the queue, as it is shown while the queue loads.
    progressBar_ = std::make_shared<ProgressBar>(kBarWidth, kBarHeight, assets_->loadPictureNow("logo"),
                                                 stage_.overlayLayer());
    progressBar_->setPosition((engine::kStageWidth - kBarWidth) / 2.f, kBarTop * engine::kStageHeight);
    addChild(progressBar_);
    // Started last, so that the first report finds the bar in place.
    assets_->loadQueue(juggler_, [this](double ratio) { loadingProgressCallback(ratio); });
}

// May be called again after loading is done: without a bar the ratio is ignored, and pause_, which
// is never cleared, prevents a second pause. Reports of 0.4, 1 and 1 therefore build the screens
// once.
void RootClass::loadingProgressCallback(double ratio) {
    if (progressBar_) progressBar_->setRatio(ratio);
    // Only a report of exactly 1 means done; a stray value above it is shown as full and nothing more.
    if (ratio != 1.0 || pause_ || navigator_) return;
    // The screens are built from the juggler's call and not inside the loader's own report.
    pause_ = juggler_.delayedCall([this] { loadingComplete(); }, kPauseAfterLoading);
}

void RootClass::loadingComplete() {
    if (progressBar_) {
        // The logo hangs on the stage's overlay layer, not inside the bar, so removing the bar
        // alone would leave it showing.
        progressBar_->hideLogo();
        progressBar_->removeFromParent();
        // From here on progressBar() returns null and late reports find nothing to draw on.
        progressBar_.reset();
    }
    buildScreens();
}

// Registers each screen under its name and then opens the first. The arguments after the assets
// must match the order of that screen's constructor, so a changed constructor means a change here.
void RootClass::buildScreens() {
    navigator_ = std::make_unique<engine::ScreenNavigator>(stage_, juggler_);
    navigator_->addScreen(std::string(screen_InitScreen),
                          make<InitScreen>(*gameAssets_, services_.gameService, services_.device,
                                           services_.store, services_.outside, services_.gameWide));
    navigator_->addScreen(std::string(screen_IndexScreen),
                          make<IndexScreen>(*gameAssets_, services_.gameService, services_.device,
                                            services_.store, services_.outside, services_.gameWide));
    navigator_->addScreen(std::string(screen_SettingsScreen),
                          make<SettingsScreen>(*gameAssets_, services_.gameService, services_.device,
                                               services_.store, services_.outside, services_.gameWide));
    // Takes two members of gameWide instead of the whole, so this screen is handed neither the
    // open game nor the push helper.
    navigator_->addScreen(
        std::string(screen_CoinsScreen),
        make<CoinsScreen>(*gameAssets_, services_.gameService, services_.device, services_.store,
                          services_.outside, services_.gameWide.coins, services_.gameWide.analytics));
    navigator_->addScreen(std::string(screen_Prepare),
                          make<Prepare>(*gameAssets_, services_.gameService, services_.device,
                                        services_.store, services_.outside, services_.gameWide.game,
                                        services_.gameWide.analytics, services_.gameWide.coins));
    // Written out instead of using make, because the power-ups need the finished board: the board
    // is created, then given its power-ups. Both happen in the factory, so each new board gets a
    // set of its own.
    navigator_->addScreen(std::string(screen_GameBoard), [this] {
        CurrentGameManager& game = services_.gameWide.game;
        auto board = std::make_shared<GameBoard>(*gameAssets_, services_.device, services_.store, game,
                                                 services_.gameWide.analytics, services_.outside);
        // The power-ups are handed the board they will belong to, and the board takes them over as
        // a unique_ptr.
        board->usePowerUps(std::make_unique<PowerUpsOnBoard>(*board, *gameAssets_, services_.device, game));
        return board;
    });
    navigator_->addScreen(std::string(screen_CompleteTurn),
                          make<CompleteTurn>(*gameAssets_, services_.gameService, services_.device,
                                             services_.store, services_.outside, services_.gameWide.game,
                                             services_.gameWide.analytics, services_.gameWide.coins));
    // Like the board, this screen is handed no game service.
    navigator_->addScreen(
        std::string(screen_LoseLife),
        make<LoseLife>(*gameAssets_, services_.device, services_.store, services_.gameWide.game,
                       services_.gameWide.analytics, services_.outside));
    navigator_->addScreen(std::string(screen_GameOver),
                          make<GameOver>(*gameAssets_, services_.gameService, services_.device,
                                         services_.store, services_.outside, services_.gameWide.game,
                                         services_.gameWide.analytics, services_.gameWide.coins));
    navigator_->addScreen(std::string(screen_AdvanceStage),
                          make<AdvanceStage>(*gameAssets_, services_.gameService, services_.device,
                                             services_.store, services_.outside, services_.gameWide.game,
                                             services_.gameWide.analytics, services_.gameWide.coins));
    navigator_->addScreen(
        std::string(screen_StartGameFacebookFriends),
        make<StartGameFacebookFriends>(*gameAssets_, services_.gameService, services_.device, services_.store,
                                       services_.outside, services_.gameWide));
    navigator_->addScreen(std::string(screen_EmailCreateOrLogin),
                          make<EmailCreateOrLogin>(*gameAssets_, services_.gameService, services_.device,
                                                   services_.store, services_.outside, services_.gameWide));
    navigator_->addScreen(std::string(screen_ChooseOpponent),
                          make<ChooseOpponent>(*gameAssets_, services_.gameService, services_.device,
                                               services_.store, services_.outside, services_.gameWide));
    navigator_->addScreen(std::string(screen_StartGameUsernames),
                          make<StartGameUsernames>(*gameAssets_, services_.gameService, services_.device,
                                                   services_.store, services_.outside, services_.gameWide));
    // Gets coins and analytics but not the open game.
    navigator_->addScreen(
        std::string(screen_HelpScreen),
        make<HelpScreen>(*gameAssets_, services_.gameService, services_.device, services_.store,
                         services_.outside, services_.gameWide.analytics, services_.gameWide.coins));
    // Set before showScreen, so that no screen change is requested without it.
    navigator_->setTransition(std::make_unique<engine::SlideTransition>(1.0));
    // Comes last, when all names are registered and any screen can be reached from the first one.
    navigator_->showScreen(screen_InitScreen);
}

// Throws instead of reading an empty optional when called before start().
const GameAssets& RootClass::gameAssets() const {
    if (!gameAssets_) throw std::logic_error("RootClass has not been started");
    return *gameAssets_;
}

}  // namespace veltrino::app
