/*
 * Shows a scrolling page about the power-ups, with links to the social pages and a coin counter.
 * build() stacks the texts, a picture and a row of two buttons in one column, while the back
 * button and the counter belong to the screen itself and do not scroll. The button and the
 * device's back key both end in goBack(), where leaving_ lets only the first of them change the
 * screen.
 */
#include "app/Screens/gameplay/HelpScreen.h"
#include "app/Screens/gameplay/TurnFlowBars.h"

#include "app/Screens/LobbyWidgets.h"
#include "app/core/RootClass.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/objects/CoinsDisplayObject.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/LinkOpener.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/widgets/ScrollContainer.h"

namespace veltrino::app {

namespace {

// The column starts here and is shortened by the same amount, so it ends at the bottom edge of the
// stage.
constexpr float kColumnTop = 150.f;
constexpr float kColumnWidth = engine::kStageWidth;
constexpr float kItemGap = 40.f;
constexpr float kTextWidth = 640.f;
constexpr float kButtonGap = 40.f;

// The caller fixes the height, 170 for the intro and 130 for the closing text, so a longer text
// may need a larger number there.
std::shared_ptr<engine::TextField> paragraph(const GameAssets& assets, std::string name, std::string text,
                                             float height, bool bold) {
    auto label = std::make_shared<engine::TextField>(
        kTextWidth, height, std::move(text), bold ? assets.RobotoBoldFont() : assets.RobotoRegularFont(),
        lobby::smallSize, lobby::labelColor);
    label->setHAlign(engine::HAlign::Center);
    label->setVAlign(engine::VAlign::Center);
    label->setName(std::move(name));
    return label;
}

}  // namespace

const char* const HelpScreen::introText =
    "Before every turn you can pick a play power-up that helps you play back your opponent's beat, "
    "and a record power-up that adds style to your own beats.";
const char* const HelpScreen::moreToComeText =
    "More power-ups are on the way! Got an idea for one? Tell us, and follow, like and share Veltrino.";

HelpScreen::HelpScreen(const GameAssets& assets, const GameServiceAccess& gameService,
                       const DeviceServices& device, ProfileStore& store, const OutsideServices& outside,
                       AnalyticsHelper& analytics, AdsPurchasesHelper& coins)
    : assets_(assets),
      gameService_(gameService),
      device_(device),
      store_(store),
      outside_(outside),
      analytics_(analytics),
      coins_(coins) {}

// The counter is made in build() and is null if the screen goes before that.
HelpScreen::~HelpScreen() {
    if (counter_) counter_->destory();
}

void HelpScreen::initialize() { analytics_.trackPageView(RootClass::screen_HelpScreen); }

// Items appear in the order they are added. The connections are stored in connections_ because
// their lambdas use this screen.
void HelpScreen::build() {
    backBtn_ = lobby::addButton(*this, assets_, "logoBackBtn", 130.f, 40.f);
    connections_.emplace_back(backBtn_->triggered().connect([this] { goBack(); }));

    auto column =
        std::make_shared<engine::ScrollContainer>(kColumnWidth, engine::kStageHeight - kColumnTop, kItemGap);
    column->setName("helpColumn");
    column->setPosition(0.f, kColumnTop);
    // The glide runs on the screen's own juggler.
    column->enableGlide(juggler());
    addChild(column);

    column->addItem(paragraph(assets_, "introText", introText, 170.f, true));
    auto picture = std::make_shared<engine::Image>(assets_.store().getTexture("helpImage"));
    picture->setName("helpImage");
    column->addItem(picture);
    column->addItem(paragraph(assets_, "moreToComeText", moreToComeText, 130.f, false));

    // The two buttons share one sprite, so the column treats them as a single item and they stay
    // side by side.
    auto socialRow = std::make_shared<engine::Sprite>();
    auto facebook = lobby::addButton(*socialRow, assets_, "faceBookBtn", 0.f, 0.f);
    facebook->setX(0.f);
    auto twitter = lobby::addButton(*socialRow, assets_, "twitterBtn", 0.f, 0.f);
    // Measured from the first button's real width: if that is 200, the second starts at 240. A
    // different picture therefore needs no new number here.
    twitter->setX(facebook->width() + kButtonGap);
    // The address is read from the settings when the button is tapped, not when the page is built.
    connections_.emplace_back(facebook->triggered().connect(
        [this] { openSocialPage("Facebook", outside_.settings.pages.facebookPage); }));
    connections_.emplace_back(twitter->triggered().connect(
        [this] { openSocialPage("Twitter", outside_.settings.pages.twitterPage); }));
    column->addItem(socialRow);

    counter_ =
        addCoinCounter(*this, {assets_, device_, store_, gameService_, outside_.dialogs, coins_, juggler()},
                       RootClass::screen_HelpScreen, CoinsDisplayObject::coinsDisplayObjectState_AsBtn);
}

// The visit is recorded first, since opening the link may send the app to the background.
void HelpScreen::openSocialPage(const char* network, const std::string& address) {
    analytics_.trackSocial(network, "viewWeb");
    outside_.links.openUrl(address);
}

// The key counts as handled even when the screen is already leaving, so a second press does not
// fall through to whatever else would respond to it.
bool HelpScreen::onBackKey() {
    if (!leaving_) goBack();
    return true;
}

// The way back leads to the prepare screen, wherever the player came from. The flag covers the
// back key, which disabling the button would not stop.
void HelpScreen::goBack() {
    if (leaving_) return;
    leaving_ = true;
    backBtn_->setEnabled(false);
    owner().showScreen(RootClass::screen_Prepare);
}

}  // namespace veltrino::app
