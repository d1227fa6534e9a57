/*
 * Builds the whole wall in the constructor: a ground the size of the stage, two headings, the
 * offer cards and a close button, placed by hand from the constants below. The view does not add
 * itself to the stage; its maker does that and passes in what a chosen offer and a closed wall
 * lead to. After construction only the rows change, through markDone, which finds them by offer
 * id. The close button and the back key both end in close, which takes the view down before it
 * tells the maker.
 */
#include "program/services/OfferWallView.h"

#include "engine/display/Quad.h"
#include "engine/screens/Stage.h"
#include "engine/widgets/TextButton.h"

namespace veltrino::program {

namespace {

// With a 150 step and 130 high cards the gap is 20; six rows starting at 250 end at 250 + 5 * 150
// + 130 = 1130, and the close button must stay below that.
constexpr float kMargin = 40.f;
constexpr float kTitleTop = 70.f, kTitleSize = 60.f;
constexpr float kHintSize = 30.f;
constexpr float kRowsTop = 250.f, kRowHeight = 130.f, kRowStep = 150.f;
constexpr float kRowTitleSize = 34.f, kRowCoinsSize = 28.f;
constexpr float kGoWidth = 170.f, kGoHeight = 84.f;
constexpr float kCloseWidth = 320.f, kCloseHeight = 92.f;

}  // namespace

OfferWallView::OfferWallView(engine::Stage& stage, const engine::WidgetFonts& fonts,
                             const std::vector<OfferRow>& offers,
                             const std::function<void(const std::string&)>& chosen,
                             std::function<void()> closed)
    : closed_(std::move(closed)) {
    using engine::widgetColors::kInk;
    // Read once: the wall is not laid out again if the stage changes size later.
    const float width = stage.stageWidth(), height = stage.stageHeight();
    setName("offerWall");
    auto ground = std::make_shared<engine::Quad>(width, height);
    ground->setGradient(engine::widgetColors::kCardTop, engine::widgetColors::kCardBottom);
    addChild(ground);  // and takes the touches beneath

    auto title = std::make_shared<engine::TextField>(width, kTitleSize * 1.3f, "Earn free coins", fonts.bold,
                                                     kTitleSize, kInk);
    title->setName("offerWallTitle");
    title->setY(kTitleTop);
    addChild(title);
    auto hint = std::make_shared<engine::TextField>(width - 2.f * kMargin, kHintSize * 2.6f,
                                                    "Do one of these and its bonus coins are yours",
                                                    fonts.regular, kHintSize, engine::widgetColors::kLabel);
    hint->setPosition(kMargin, kTitleTop + kTitleSize * 1.4f);
    addChild(hint);

    float y = kRowsTop;
    // Offers past kMaxRows are dropped without notice and get no Row, so markDone ignores their
    // ids.
    for (std::size_t i = 0; i < offers.size() && i < kMaxRows; ++i) {
        const OfferRow& offer = offers[i];
        auto card = std::make_shared<engine::Quad>(width - 2.f * kMargin, kRowHeight);
        card->setGradient(0xFFFFFF, 0xF6F7FB);
        card->setCornerRadius(24.f);
        card->setPosition(kMargin, y);
        card->setTouchable(false);
        addChild(card);
        // On a stage 640 wide the card spans 40 to 600, the text 70 to 400, and the button starts
        // at 410, which leaves 10 between text and button.
        const float textX = kMargin * 1.75f, textWidth = width - 3.5f * kMargin - kGoWidth;
        auto name = std::make_shared<engine::TextField>(textWidth, kRowTitleSize * 1.3f, offer.title,
                                                        fonts.bold, kRowTitleSize, kInk);
        name->setHAlign(engine::HAlign::Left);
        // The bonus line starts just 6 below this field, so a long title has to shrink on its one
        // line rather than wrap.
        name->setWrap(false);
        name->setAutoScale(true);
        name->setPosition(textX, y + 18.f);
        name->setName("offerTitle_" + offer.id);
        name->setTouchable(false);
        addChild(name);
        // Appended, not prepended: GCC 12 at -O3 reports a short literal prepended as an overlapping copy.
        std::string bonus(1, '+');
        bonus += std::to_string(offer.coins);
        bonus += " bonus coins";
        auto coins = std::make_shared<engine::TextField>(textWidth, kRowCoinsSize * 1.3f, bonus,
                                                         fonts.regular, kRowCoinsSize, 0xC77A00);
        coins->setHAlign(engine::HAlign::Left);
        coins->setPosition(textX, y + 24.f + kRowTitleSize * 1.3f);
        coins->setTouchable(false);
        addChild(coins);

        Row row;
        const float goX = width - kMargin * 1.5f - kGoWidth, goY = y + (kRowHeight - kGoHeight) / 2.f;
        row.button = engine::makeTextButton("GO", kGoWidth, kGoHeight, fonts, engine::buttonLooks::kConfirm);
        row.button->setName("offerBtn_" + offer.id);
        row.button->setPosition(goX, goY);
        addChild(row.button);
        // Both chosen and the id are captured by value, because the constructor's arguments may be
        // gone by the time the button is pressed.
        connections_.emplace_back(row.button->triggered().connect([chosen, id = offer.id] { chosen(id); }));
        // Takes the same rectangle as the button. Both are made for each row and exactly one is
        // visible, so markDone only has to swap them.
        row.state = std::make_shared<engine::TextField>(kGoWidth, kGoHeight, "Done", fonts.bold,
                                                        kRowTitleSize, 0x1EA84A);
        row.state->setName("offerState_" + offer.id);
        row.state->setPosition(goX, goY);
        row.state->setTouchable(false);
        addChild(row.state);
        row.button->setVisible(!offer.done);
        row.state->setVisible(offer.done);
        // Ids are expected to be unique: emplace keeps the first Row of an id, and markDone
        // reaches only that one.
        rows_.emplace(offer.id, std::move(row));
        y += kRowStep;
    }

    auto closeBtn =
        engine::makeTextButton("Close", kCloseWidth, kCloseHeight, fonts, engine::buttonLooks::kNeutral);
    closeBtn->setName("offerWallCloseBtn");
    closeBtn->setPosition((width - kCloseWidth) / 2.f, height - kCloseHeight - 70.f);
    addChild(closeBtn);
    connections_.emplace_back(closeBtn->triggered().connect([this] { close(); }));
    backKey_ = stage.backKey().listen(engine::BackKeyTier::Dialog, [this] {
        close();
        return true;
    });
}

// An id without a row is ignored, and marking a row twice changes nothing more.
void OfferWallView::markDone(const std::string& offerId) {
    const auto row = rows_.find(offerId);
    if (row == rows_.end()) return;
    row->second.button->setVisible(false);
    row->second.state->setVisible(true);
}

// The callback is moved to a local first, since removal or the callback itself may let go of the
// view; past removeFromParent no member is touched.
void OfferWallView::close() {
    backKey_.disconnect();
    auto closed = std::move(closed_);
    removeFromParent();
    if (closed) closed();
}

}  // namespace veltrino::program
