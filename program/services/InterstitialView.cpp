#include "program/services/InterstitialView.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/screens/Stage.h"
#include "engine/time/DelayedCall.h"
#include "engine/time/Juggler.h"
#include "engine/widgets/TextButton.h"

namespace veltrino::program {

namespace {

constexpr float kCloseSide = 84.f;
constexpr float kCloseMargin = 24.f;

}  // namespace

InterstitialView::InterstitialView(engine::Stage& stage, engine::Juggler& juggler,
                                   const engine::WidgetFonts& fonts, const engine::TextureRegion& picture,
                                   double closeAfter, std::function<void()> closed)
    : closed_(std::move(closed)) {
    const float width = stage.stageWidth(), height = stage.stageHeight();
    setName("fullscreenAd");
    addChild(std::make_shared<engine::Quad>(width, height, 0x000000));  // takes the touches beneath
    auto image = std::make_shared<engine::Image>(picture);
    // Fitted whole into the stage, never stretched: the network's pictures come in any shape.
    const float w = std::max(1.f, image->imageWidth()), h = std::max(1.f, image->imageHeight());
    const float fit = std::min(width / w, height / h);
    image->setSize(w * fit, h * fit);
    image->setPosition((width - w * fit) / 2.f, (height - h * fit) / 2.f);
    image->setName("fullscreenAdPicture");
    addChild(image);

    closeBtn_ = engine::makeTextButton("X", kCloseSide, kCloseSide, fonts, engine::buttonLooks::kNeutral);
    closeBtn_->setName("fullscreenAdCloseBtn");
    closeBtn_->setPosition(width - kCloseSide - kCloseMargin, kCloseMargin);
    closeBtn_->setVisible(false);
    addChild(closeBtn_);
    closing_ = closeBtn_->triggered().connect([this] { close(); });
    reveal_ = juggler.delayedCall([this] { closeBtn_->setVisible(true); }, closeAfter);
    reveal_->guard(lifetimeToken());
    backKey_ = stage.backKey().listen(engine::BackKeyTier::Dialog, [this] {
        if (closeBtn_->visible()) close();
        return true;
    });
}

InterstitialView::~InterstitialView() {
    if (reveal_) reveal_->cancel();
}

void InterstitialView::close() {
    backKey_.disconnect();
    closing_.disconnect();
    auto closed = std::move(closed_);
    removeFromParent();  // may be this view's last owner: nothing of it is touched after
    if (closed) closed();
}

}  // namespace veltrino::program
