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
#include "app/Screens/gameplay/Prepare.h"
#include "app/core/ProgressBar.h"
#include "engine/assets/TextFile.h"
#include "engine/core/StageViewport.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/screens/SlideTransition.h"
#include "engine/screens/Stage.h"
#include "engine/text/FontDescriptor.h"
#include "engine/time/Juggler.h"

#include <stdexcept>

namespace veltrino::app {

namespace {

RootClass* current = nullptr;

RootClass& currentRoot() {
    if (current == nullptr) throw std::logic_error("RootClass has not been created");
    return *current;
}

template <class T>
engine::ScreenNavigator::Factory make() {
    return [] { return std::make_shared<T>(); };
}

constexpr int kBarWidth = 175;
constexpr int kBarHeight = 20;
constexpr float kBarTop = 0.85f;  // of the stage height

}  // namespace

RootClass::RootClass(engine::Stage& stage, engine::Juggler& juggler, std::filesystem::path assetDir)
    : stage_(stage), juggler_(juggler), assetDir_(std::move(assetDir)) {
    setName("root");
    current = this;
}

RootClass::~RootClass() {
    if (pause_) pause_->cancel();
    navigator_.reset();  // its screens may still reach the statics while they go
    if (current == this) current = nullptr;
}

void RootClass::start(std::unique_ptr<engine::AssetStore> assets) {
    assets_ = std::move(assets);
    regular_ = loadFont("RobotoRegularFont");
    bold_ = loadFont("RobotoBoldFont");

    progressBar_ = std::make_shared<ProgressBar>(kBarWidth, kBarHeight, assets_->loadPictureNow("logo"),
                                                 stage_.overlayLayer());
    progressBar_->setPosition((engine::kStageWidth - kBarWidth) / 2.f, kBarTop * engine::kStageHeight);
    addChild(progressBar_);
    assets_->loadQueue(juggler_, [this](double ratio) { loadingProgressCallback(ratio); });
}

void RootClass::loadingProgressCallback(double ratio) {
    if (progressBar_) progressBar_->setRatio(ratio);
    // Only a report of exactly 1 means done; a stray value above it is shown as full and nothing more.
    if (ratio != 1.0 || pause_ || navigator_) return;
    pause_ = juggler_.delayedCall([this] { loadingComplete(); }, kPauseAfterLoading);
}

void RootClass::loadingComplete() {
    if (progressBar_) {
        progressBar_->hideLogo();
        progressBar_->removeFromParent();
        progressBar_.reset();
    }
    buildScreens();
}

void RootClass::buildScreens() {
    navigator_ = std::make_unique<engine::ScreenNavigator>(stage_, juggler_);
    navigator_->addScreen(std::string(screen_InitScreen), make<InitScreen>());
    navigator_->addScreen(std::string(screen_IndexScreen), make<IndexScreen>());
    navigator_->addScreen(std::string(screen_SettingsScreen), make<SettingsScreen>());
    navigator_->addScreen(std::string(screen_CoinsScreen), make<CoinsScreen>());
    navigator_->addScreen(std::string(screen_Prepare), make<Prepare>());
    navigator_->addScreen(std::string(screen_GameBoard), make<GameBoard>());
    navigator_->addScreen(std::string(screen_CompleteTurn), make<CompleteTurn>());
    navigator_->addScreen(std::string(screen_LoseLife), make<LoseLife>());
    navigator_->addScreen(std::string(screen_GameOver), make<GameOver>());
    navigator_->addScreen(std::string(screen_AdvanceStage), make<AdvanceStage>());
    navigator_->addScreen(std::string(screen_StartGameFacebookFriends), make<StartGameFacebookFriends>());
    navigator_->addScreen(std::string(screen_EmailCreateOrLogin), make<EmailCreateOrLogin>());
    navigator_->addScreen(std::string(screen_ChooseOpponent), make<ChooseOpponent>());
    navigator_->addScreen(std::string(screen_StartGameUsernames), make<StartGameUsernames>());
    navigator_->addScreen(std::string(screen_HelpScreen), make<HelpScreen>());
    navigator_->setTransition(std::make_unique<engine::SlideTransition>(1.0));
    navigator_->showScreen(screen_InitScreen);
}

std::shared_ptr<const engine::BitmapFont> RootClass::loadFont(const std::string& name) {
    const std::filesystem::path fnt = assetDir_ / "fonts" / (name + ".fnt");
    engine::FontDescriptor descriptor = engine::parseFontDescriptor(engine::readTextFile(fnt), fnt.string());
    std::vector<engine::TextureRegion> pages;
    for (const std::string& page : descriptor.pages) {
        auto texture = assets_->loader().loadTexture(fnt.parent_path() / page);
        pages.push_back({texture, 0, 0, texture->width(), texture->height()});
    }
    return std::make_shared<const engine::BitmapFont>(std::move(descriptor), std::move(pages), fnt.string());
}

engine::AssetStore& RootClass::assets() {
    RootClass& r = currentRoot();
    if (!r.assets_) throw std::logic_error("RootClass has not been started");
    return *r.assets_;
}

AppServices& RootClass::services() {
    RootClass& r = currentRoot();
    if (r.services_ == nullptr) throw std::logic_error("RootClass has no services");
    return *r.services_;
}

std::shared_ptr<const engine::BitmapFont> RootClass::RobotoRegularFont() { return currentRoot().regular_; }
std::shared_ptr<const engine::BitmapFont> RootClass::RobotoBoldFont() { return currentRoot().bold_; }
const std::string& RootClass::selectedItemPexXML() { return assets().getXml("selectedItemPex"); }
const std::string& RootClass::buttonGlowPexXML() { return assets().getXml("buttonGlowPex"); }
const std::string& RootClass::slidePexXML() { return assets().getXml("slidePex"); }
const std::string& RootClass::coinExplosionPexXML() { return assets().getXml("coinExplosionPex"); }
const std::string& RootClass::flameButtonGlowPexXML() { return assets().getXml("flameButtonGlowPex"); }

}  // namespace veltrino::app
