/*
 * Builds the bar with both players, the opponent's half mirroring the player's: a frame, a
 * picture, a name and three hearts. Names and lives are copied in at construction; later changes
 * reach only the player's own hearts. Pictures load asynchronously and slip in just above their
 * frames, below everything added afterwards. When the opponent has a picture address, an almost
 * transparent button over the frame opens a dialog for posting on the opponent's wall, and its
 * outcome is reported to analytics.
 */
#include "app/objects/PlayerStatsObject.h"

#include <utility>
#include <variant>

#include "app/core/GameAssets.h"
#include "app/core/Settings.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/model/CurrentGameManager.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"
#include "engine/assets/AssetStore.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ObjectTween.h"
#include "engine/display/TextField.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/ImageLoader.h"

namespace veltrino::app {

namespace {

constexpr float kNameHeight = 40.f, kNameSize = 30.f, kSmallestNameSize = 20.f;
constexpr float kHeartPitch = 55.f;
constexpr float kBesidePicture = 15.f;  // from the frame's edge to the name and hearts
constexpr float kNamesGap = 10.f;       // between the two names, at the middle of the bar
// Each name has its half of the bar, from beside its picture to the gap in the middle.
constexpr float kNameWidth =
    (PlayerStatsObject::kOpponentPicture.x - PlayerStatsObject::kPlayerPicture.x) / 2.f -
    PlayerStatsObject::kFrameSide / 2.f - kBesidePicture - kNamesGap / 2.f;
constexpr float kHeartPulseScale = 1.6f;
constexpr double kPulseRun = 1.0;
constexpr double kCallBackDelay = 1.0;

// `side` sets the height and the width follows from the proportions: a 100 by 50 image with a side
// of 40 becomes 80 by 40. `at` is where its centre goes.
void centreOn(engine::Image& image, float side, engine::Point at) {
    image.setSize(side * image.imageWidth() / image.imageHeight(), side);
    image.setPivot(image.imageWidth() / 2.f, image.imageHeight() / 2.f);
    image.setPosition(at.x, at.y);
}

}  // namespace

PlayerStatsObject::PlayerStatsObject(const Uses& uses, const Player& p1, const Player& p2) : uses_(uses) {
    setName("playerStats");
    setTouchable(true);
    buildSide(p1, false);
    buildSide(p2, true);
}

PlayerStatsObject::~PlayerStatsObject() = default;

// Either name falls back to the username when empty. Without opponent data the second player keeps
// the default values of Player.
std::pair<PlayerStatsObject::Player, PlayerStatsObject::Player> PlayerStatsObject::players(
    const ProfileStore& store, const CurrentGameManager& game, int p1Lives) {
    Player p1{store.text(profile_keys::name), store.text(profile_keys::icon), p1Lives};
    if (p1.name.empty()) p1.name = store.text(profile_keys::username);
    Player p2;
    if (game.opponentData) {
        p2 = {game.opponentData->name, game.opponentData->icon, game.opponentData->lives};
        if (p2.name.empty()) p2.name = game.opponentData->username;
    }
    return {std::move(p1), std::move(p2)};
}

std::shared_ptr<PlayerStatsObject> PlayerStatsObject::forCurrentGame(const Uses& uses,
                                                                     const ProfileStore& store, int p1Lives) {
    const auto [p1, p2] = players(store, uses.game, p1Lives);
    return std::make_shared<PlayerStatsObject>(uses, p1, p2);
}

// The order of the addChild calls decides what lies on top: the frame comes first and the tap
// button last, so that the button gets the touches.
void PlayerStatsObject::buildSide(const Player& player, bool opponent) {
    engine::AssetStore& store = uses_.assets.store();
    const engine::Point at = opponent ? kOpponentPicture : kPlayerPicture;
    auto frame = std::make_shared<engine::Image>(
        store.getTexture(opponent ? "squareSmileyOrange" : "squareSmileyBlue"));
    frame->setName(opponent ? "opponentFrame" : "playerFrame");
    centreOn(*frame, kFrameSide, at);
    frame->setTouchable(false);
    addChild(frame);

    if (!player.imgUrl.empty()) {
        // After this method returns, only the child list still owns the frame. Once destroy() has
        // emptied that list, the weak pointer no longer locks and a late picture is dropped. A
        // failed load holds no texture region and leaves the plain frame showing.
        uses_.outside.images.load(
            player.imgUrl, [this, alive = std::weak_ptr<const void>(lifetimeToken()), at, opponent,
                            behind = std::weak_ptr<engine::Image>(frame)](const engine::LoadedImage& loaded) {
                const auto* picture = std::get_if<engine::TextureRegion>(&loaded);
                const auto frameShown = behind.lock();
                if (alive.expired() || picture == nullptr || !frameShown) return;  // none after destroy()
                auto image = std::make_shared<engine::Image>(*picture);
                image->setName(opponent ? "opponentPicture" : "playerPicture");
                image->setSize(kPictureSide, kPictureSide);
                image->setPivot(kPictureSide / 2.f, kPictureSide / 2.f);
                image->setPosition(at.x, at.y);
                image->setTouchable(false);
                addChildAt(image, childIndex(*frameShown) + 1);  // just in front of its own frame
            });
    }

    // The opponent's field ends where the space beside the picture begins, so its left edge lies a
    // full name width further left.
    const float nameLeft = opponent ? at.x - kFrameSide / 2.f - kBesidePicture - kNameWidth
                                    : at.x + kFrameSide / 2.f + kBesidePicture;
    auto name = std::make_shared<engine::TextField>(kNameWidth, kNameHeight, player.name,
                                                    uses_.assets.RobotoRegularFont(), kNameSize, 0x333333);
    name->setName(opponent ? "opponentName" : "playerName");
    name->setHAlign(opponent ? engine::HAlign::Right : engine::HAlign::Left);
    // One line, as large as fits down to a size still easily read, then cut.
    name->setWrap(false);
    name->setAutoScale(true);
    name->setMinimumSize(kSmallestNameSize);
    name->setPosition(nameLeft, kTop + 10.f);
    name->setTouchable(false);
    addChild(name);

    auto& row = opponent ? p2Hearts_ : p1Hearts_;
    for (int i = 0; i < 3; ++i) {
        auto heart = std::make_shared<engine::Image>(store.getTexture("heartFull"));
        heart->setName((opponent ? "opponentHeart" : "playerHeart") + std::to_string(i + 1));
        // The distance is counted from the picture on both sides, so heart 0 is nearest the
        // picture and heart 2 nearest the middle of the bar.
        const float fromPicture =
            kFrameSide / 2.f + kBesidePicture + heart->imageWidth() / 2.f + kHeartPitch * i;
        // Passing the heart's own height keeps its natural size; the call only centres it.
        centreOn(*heart, heart->imageHeight(),
                 {opponent ? at.x - fromPicture : at.x + fromPicture, at.y + 20.f});
        heart->setTouchable(false);
        row[i] = heart;
        addChild(heart);
    }
    drawHearts(row, player.lives);

    // Without a picture address there is no button, and so no way to the wall post from here.
    if (opponent && !player.imgUrl.empty()) {
        opponentTap_ = std::make_shared<engine::Button>(store.getTexture("squareSmileyOrange"));
        opponentTap_->setName("opponentPictureTap");
        // The pivot is half the frame's side, which puts the button's middle on the picture's
        // centre.
        opponentTap_->setPivot(kFrameSide / 2.f, kFrameSide / 2.f);
        opponentTap_->setPosition(at.x, at.y);
        opponentTap_->setAlpha(0.001f);  // unseen, yet it takes touches
        opponentTapListening_ = opponentTap_->triggered().connect([this] { postOnOpponentsWall(); });
        addChild(opponentTap_);
    }
}

void PlayerStatsObject::drawHearts(std::array<std::shared_ptr<engine::Image>, 3>& row, int lives) const {
    const engine::AssetStore& store = uses_.assets.store();
    // Hearts fill from the picture outwards: 2 lives give full, full, empty. Values of 0 or less
    // show three empty hearts, and 3 or more three full ones.
    for (int i = 0; i < 3; ++i) row[i]->setRegion(store.getTexture(i < lives ? "heartFull" : "heartEmpty"));
}

void PlayerStatsObject::updateLives(int lives) { drawHearts(p1Hearts_, lives); }

// Pulses a big heart over the player's picture, then updates the row, and runs the callback a
// second after that.
void PlayerStatsObject::addHeart(std::function<void()> callBack) {
    auto heart = std::make_shared<engine::Image>(uses_.assets.store().getTexture("heartFull"));
    heart->setName("addedHeart");
    const float natural = heart->imageWidth();
    // centreOn takes a height, so the wanted width of 80% of the picture side is converted by the
    // heart's proportions.
    centreOn(*heart, kPictureSide * 0.8f * heart->imageHeight() / natural, kPlayerPicture);
    heart->setScale(1.f);
    heart->setTouchable(false);
    addChild(heart);
    const float grown = kHeartPulseScale * natural / heart->imageWidth();
    engine::tweenObject(uses_.juggler, *heart, kPulseRun)
        .to(engine::TweenProperty::Scale, grown)
        ->repeatCount(3)
        .reverse()
        .onComplete([this, heart, callBack = std::move(callBack)]() mutable {
            heart->removeFromParent();
            // The lives are read from the game when the pulse ends, not when it began, so the row
            // shows the count valid at that moment.
            updateLives(uses_.game.lives);
            // The guard ties the delayed callback to this object's lifetime, so it does not run
            // for a bar that has gone.
            uses_.juggler.delayedCall(std::move(callBack), kCallBackDelay)
                ->guard(std::weak_ptr<const void>(lifetimeToken()));
        });
}

void PlayerStatsObject::postOnOpponentsWall() {
    loadingMessage_ = uses_.outside.dialogs.requestToast("Loading message dialog...");
    if (uses_.outside.facebook == nullptr || !uses_.outside.facebook->isSupported()) return;
    // The recipient is an empty string when the game has no opponent data.
    const GraphParameters parameters{
        {"to", uses_.game.opponentData ? uses_.game.opponentData->fbid : std::string()},
        {"name", "Veltrino"},
        {"link", uses_.outside.settings.pages.website},
        {"picture", uses_.outside.settings.pages.iconImage},
        {"caption", "Veltrino - Get your beats on!"},
        {"description", "Veltrino is a free 2 player music memory game for Android and iOS!"}};
    // A post that failed is no result: it reports nothing, as it is neither a post nor a refusal.
    uses_.outside.facebook->feedDialog(
        parameters, [this, &analytics = uses_.analytics,
                     alive = std::weak_ptr<const void>(lifetimeToken())](const FeedResult& result) {
            // The dialog may outlast the bar, so the token is tested before the loading message, a
            // member, is touched. In that case the outcome is not tracked either.
            if (alive.expired()) return;
            // Ends the loading message for each outcome, including a failed post.
            loadingMessage_.end();
            if (result.outcome == FeedResult::Outcome::Posted)
                analytics.trackSocial(analytics::network::Facebook, "postMsgOnFriendsWall");
            else if (result.outcome == FeedResult::Outcome::Cancelled)
                analytics.trackSocial(analytics::network::Facebook, "cancelPostMsgOnFriendsWall");
        });
}

// Emptying the child list also releases the frames, which is what stops pictures still loading
// from being added. The heart rows keep their own references, so updateLives can still be called
// afterwards.
void PlayerStatsObject::destroy() {
    opponentTapListening_.disconnect();
    removeChildren();
}

}  // namespace veltrino::app
