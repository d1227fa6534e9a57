/*
 * Lays out one list row and puts its picture over a placeholder. An icon at hand is shown during
 * construction; one known only by address waits for requestIcon(), and the answer comes later
 * through the loader's callback. Both ways end in showIcon(), which takes its position and depth
 * from the placeholder.
 */
#include "engine/widgets/ListItemRenderer.h"

#include "engine/core/Trace.h"

#include <algorithm>

namespace veltrino::engine {
namespace {

constexpr float kMargin = 20.f;
constexpr float kLabelSize = 30.f;
constexpr float kIconRadius = 18.f;

}  // namespace

// The address is dropped when the item brings its own icon, so requestIcon() then returns without
// loading.
ListItemRenderer::ListItemRenderer(const ListItem& item, float width, float height, const WidgetFonts& fonts)
    : width_(width),
      height_(height),
      iconUrl_(item.icon ? std::string() : item.iconUrl),
      fallbackIcon_(item.fallbackIcon) {
    setName(item.name);
    background_ = std::make_shared<Quad>(width, height);
    addChild(background_);
    auto separator = std::make_shared<Quad>(width - 2.f * kMargin, 2.f, widgetColors::kSeparator);
    separator->setPosition(kMargin, height - 2.f);
    addChild(separator);

    const float iconY = (height - kIconSize) / 2.f;
    placeholder_ = std::make_shared<Quad>(kIconSize, kIconSize);
    placeholder_->setGradient(0xE6E7EF, widgetColors::kPlaceholder);
    placeholder_->setCornerRadius(kIconRadius);
    placeholder_->setPosition(kMargin, iconY);
    addChild(placeholder_);
    if (item.icon) showIcon(*item.icon);

    float labelRight = width - kMargin;
    if (item.accessory) {
        auto accessory = std::make_shared<Image>(*item.accessory);
        // Only ever shrinks: in a row 120 high, a picture 160 high is scaled by 80 / 160 = 0.5,
        // while one 40 high keeps its size.
        const float fit = std::min(1.f, (height - 2.f * kMargin) / std::max(1.f, accessory->imageHeight()));
        accessory->setScale(fit);
        accessory->setPosition(width - kMargin - accessory->width(), (height - accessory->height()) / 2.f);
        labelRight = accessory->x() - kMargin;
        addChild(accessory);
    }
    const float labelX = kMargin * 2.f + kIconSize;
    label_ = std::make_shared<TextField>(std::max(1.f, labelRight - labelX), height, item.label,
                                         fonts.regular, kLabelSize, widgetColors::kLabel);
    label_->setHAlign(HAlign::Left);
    label_->setWrap(false);  // a long name is cut on its own line, not pushed onto the next
    label_->setPosition(labelX, 0.f);
    addChild(label_);
    setSelected(false);
}

void ListItemRenderer::setSelected(bool selected) {
    selected_ = selected;
    if (selected) {
        background_->setGradient(widgetColors::kSelectedTop, widgetColors::kSelectedBottom);
    } else {
        background_->setGradient(0xFFFFFF, 0xF6F7FB);
    }
}

void ListItemRenderer::requestIcon(ImageLoader& loader) {
    if (iconRequested_ || iconUrl_.empty()) return;
    // Set before the load and not reset, so a failed picture isn't asked for again.
    iconRequested_ = true;
    loader.load(iconUrl_, [alive = std::weak_ptr<const void>(lifetimeToken()), this](LoadedImage loaded) {
        // Checked before any member is used, as the row may be gone when the answer comes.
        if (alive.expired()) return;
        if (auto* picture = std::get_if<TextureRegion>(&loaded)) {
            showIcon(std::move(*picture));
        } else {
            trace("List icon " + iconUrl_ + " not loaded: " + std::get<ImageLoadError>(loaded).message);
            if (fallbackIcon_) showIcon(*fallbackIcon_);
        }
    });
}

void ListItemRenderer::showIcon(TextureRegion picture) {
    if (icon_) removeChild(*icon_);
    icon_ = std::make_shared<Image>(std::move(picture));
    // Fitted into the square, never stretched: pictures from addresses come in any shape.
    const float w = std::max(1.f, icon_->imageWidth()), h = std::max(1.f, icon_->imageHeight());
    // The smaller factor wins: a 200 by 100 picture fills the square's width and half its height.
    // Small pictures are enlarged too.
    const float fit = std::min(kIconSize / w, kIconSize / h);
    icon_->setSize(w * fit, h * fit);
    icon_->setPosition(placeholder_->x() + (kIconSize - w * fit) / 2.f,
                       placeholder_->y() + (kIconSize - h * fit) / 2.f);
    // Directly above the placeholder, so an icon that arrives late still lies beneath the
    // accessory and the label.
    addChildAt(icon_, childIndex(*placeholder_) + 1);
}

DisplayObject* ListItemRenderer::hitTest(Point local) {
    if (!takesTouches()) return nullptr;
    // The row answers for its whole rectangle, so its children are not returned as the touched
    // object.
    return Rect{0.f, 0.f, width_, height_}.contains(local) ? this : nullptr;
}

}  // namespace veltrino::engine
