#include "engine/widgets/ScrollContainer.h"

namespace veltrino::engine {

ScrollContainer::ScrollContainer(float width, float height, float gap) : Scroller(width, height), gap_(gap) {}

void ScrollContainer::addItem(std::shared_ptr<DisplayObject> item) {
    content().addChild(std::move(item));
    layout();
}

void ScrollContainer::removeItem(const DisplayObject& item) {
    content().removeChild(item);
    layout();
}

void ScrollContainer::setGap(float gap) {
    gap_ = gap;
    layout();
}

void ScrollContainer::layout() {
    float y = 0.f;
    for (std::size_t i = 0; i < content().numChildren(); ++i) {
        DisplayObject& item = *content().childAt(i);
        // Bounds may start away from the item's origin (a pivot, a drawn offset): move by the difference.
        const Rect box = item.bounds();
        item.setPosition(item.x() + (viewWidth() - box.width) / 2.f - box.x, item.y() + y - box.y);
        y += box.height + gap_;
    }
    setScrollPosition(scrollPosition());
}

}  // namespace veltrino::engine
