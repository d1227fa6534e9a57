/*
 * Builds a modal card from a request and reports how it was closed. The constructor lays the parts
 * out from top to bottom with a running y, caps the message by the height left on the stage, and
 * sizes the card's backing last, when y has become the card's full height. Button presses, taps on
 * the dim and dismiss() all end in close(), which emits a single result.
 */
#include "engine/widgets/AlertDialog.h"

#include "engine/display/TextField.h"
#include "engine/input/TouchEvent.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/TextButton.h"

#include <algorithm>
#include <cmath>

namespace veltrino::engine {
namespace {

constexpr float kPadding = 40.f;
constexpr float kTitleSize = 42.f;
constexpr float kMessageSize = 30.f;
constexpr float kButtonHeight = 86.f;
constexpr float kButtonGap = 24.f;
constexpr float kCornerRadius = 30.f;
constexpr float kDimAlpha = 0.55f;
constexpr float kShadowDrop = 8.f;

}  // namespace

AlertDialog::AlertDialog(const DialogRequest& request, const WidgetFonts& fonts, const Platform& platform,
                         float stageWidth, float stageHeight)
    : dismissable_(request.dismissable) {
    dim_ = std::make_shared<Quad>(stageWidth, stageHeight, widgetColors::kInk);
    dim_->setAlpha(kDimAlpha);
    // Modal: the dim takes every touch outside the card; only a dismissable dialog answers it.
    dim_->addTouchListener([this](TouchEvent& event) {
        if (event.phase() == TouchPhase::Ended && event.isOver(*dim_)) dismiss();
    });
    addChild(dim_);

    card_ = std::make_shared<Sprite>();
    const float inner = kCardWidth - 2.f * kPadding;
    float y = kPadding;

    std::shared_ptr<TextField> title;
    if (!request.title.empty()) {
        title = std::make_shared<TextField>(inner, kTitleSize * 1.3f, request.title, fonts.bold, kTitleSize,
                                            widgetColors::kInk);
        title->setAutoScale(true);
        title->setPosition(kPadding, y);
        y += title->boxHeight() + 10.f;
    }
    auto rule = std::make_shared<Quad>(120.f, 6.f);
    rule->setGradient(widgetColors::kAccentLight, widgetColors::kAccent);
    rule->setCornerRadius(3.f);
    rule->setPosition((kCardWidth - 120.f) / 2.f, y);
    y += 6.f + 24.f;

    auto message =
        std::make_shared<RichText>(inner, parseDialogMarkup(dialogTextFor(platform, request.message)), fonts,
                                   kMessageSize, widgetColors::kLabel, HAlign::Center);
    // The card is centred on the stage and its shadow hangs below it.
    const float room =
        stageHeight - 2.f * (kStageMargin + kShadowDrop) - (y + kPadding + kButtonHeight + kPadding);
    float messageHeight = message->textHeight();
    if (messageHeight > room) {
        // Cuts the view by the average line height: on a stage 960 high with no title, room is 960
        // - 136 - 236 = 588, so lines of 36 give 16 lines, or 576. One line stays even if room is
        // smaller or negative.
        const float line = message->textHeight() / static_cast<float>(std::max(1, message->lineCount()));
        messageHeight = std::max(1.f, std::floor(room / line)) * line;
    }
    messageView_ = std::make_shared<Scroller>(inner, messageHeight);
    messageView_->content().addChild(message);
    messageView_->setPosition(kPadding, y);
    y += messageHeight + kPadding;

    // An empty list still gets one button, or a dialog that isn't dismissable could not be closed
    // by the user.
    const std::vector<std::string> captions =
        request.buttons.empty() ? std::vector<std::string>{"OK"} : request.buttons;
    const float count = static_cast<float>(captions.size());
    // With inner at 540, two buttons get (540 - 24) / 2 = 258 each and three get 164; a lone one
    // is 320 wide, centred at x 150.
    const float buttonWidth =
        captions.size() == 1 ? std::min(320.f, inner) : (inner - kButtonGap * (count - 1.f)) / count;
    float x = captions.size() == 1 ? (kCardWidth - buttonWidth) / 2.f : kPadding;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto button = makeTextButton(captions[i], buttonWidth, kButtonHeight, fonts,
                                     i == 0 ? buttonLooks::kNeutral : buttonLooks::kConfirm);
        button->setPosition(x, y);
        button->setName("alertButton" + std::to_string(i + 1));  // as play scripts tap it
        x += buttonWidth + kButtonGap;
        // Results count from 0 but names from 1, so alertButton2 closes with 1.
        button->triggered().connect([this, index = static_cast<int>(i)] { close(index); });
        buttons_.push_back(button);
    }
    y += kButtonHeight + kPadding;

    // The backing needs the final height, so it is made after the content but added to the card
    // before it, to lie beneath.
    auto shadow = std::make_shared<Quad>(kCardWidth, y, widgetColors::kInk);
    shadow->setCornerRadius(kCornerRadius);
    shadow->setAlpha(0.3f);
    shadow->setY(kShadowDrop);
    auto rim = std::make_shared<Quad>(kCardWidth, y, widgetColors::kInk);
    rim->setCornerRadius(kCornerRadius);
    auto face = std::make_shared<Quad>(kCardWidth - 6.f, y - 6.f);
    face->setGradient(widgetColors::kCardTop, widgetColors::kCardBottom);
    // The face is inset by 3 on each side, so its radius shrinks by 3 too and the rim keeps an
    // even width around the corners.
    face->setCornerRadius(kCornerRadius - 3.f);
    face->setPosition(3.f, 3.f);
    for (const auto& layer : {shadow, rim, face}) card_->addChild(layer);
    if (title) card_->addChild(title);
    card_->addChild(rule);
    card_->addChild(messageView_);
    for (const auto& button : buttons_) card_->addChild(button);

    // Centred on the stage, pivoting about its middle so it can pop in.
    card_->setPivot(kCardWidth / 2.f, y / 2.f);
    card_->setPosition(stageWidth / 2.f, stageHeight / 2.f);
    addChild(card_);
}

// Also true for a dialog already closed, though nothing is emitted again.
bool AlertDialog::dismiss() {
    if (!dismissable_) return false;
    close(kDialogDismissed);
    return true;
}

void AlertDialog::close(int result) {
    if (closedOnce_) return;
    // Set before the emit, so a listener that leads back here has no effect. The emit stays last
    // because DialogManager's listener gives up its reference to the dialog.
    closedOnce_ = true;
    closed_.emit(result);
}

}  // namespace veltrino::engine
