/*
 * Builds one row per item, stacks the rows at a fixed height in the scroller's content and keeps
 * one optional selected index in step with their highlighting. Scroll changes arrive through the
 * scrolled signal and lead to showVisibleRows, which hides rows outside the view and requests
 * icons for those inside. Row i must stay child i of the content, since lookups by index rely on
 * it.
 */
#include "engine/widgets/ListView.h"

#include "engine/input/TouchEvent.h"

namespace veltrino::engine {

ListView::ListView(float width, float height, WidgetFonts fonts, ImageLoader* loader, float rowHeight)
    : Scroller(width, height), fonts_(std::move(fonts)), loader_(loader), rowHeight_(rowHeight) {
    scrolledConnection_ = scrolled().connect([this] { showVisibleRows(); });
}

void ListView::setItems(std::vector<ListItem> items) {
    const bool hadSelection = selected_.has_value();
    selected_.reset();
    items_ = std::move(items);
    content().removeChildren();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto row = std::make_shared<ListItemRenderer>(items_[i], viewWidth(), rowHeight_, fonts_);
        row->setY(static_cast<float>(i) * rowHeight_);
        // The listener is stored on the row, so it captures a raw pointer; a shared one would make
        // the row keep itself alive.
        row->addTouchListener([this, i, target = row.get()](TouchEvent& event) {
            if (event.phase() == TouchPhase::Ended && event.isOver(*target)) setSelectedIndex(i);
        });
        content().addChild(row);
    }
    setScrollPosition(0.f);
    // Called directly because setScrollPosition signals only a change: a list already at the top
    // would not update its new rows.
    showVisibleRows();
    if (hadSelection) selectionChanged_.emit();
}

void ListView::setSelectedIndex(std::optional<std::size_t> index) {
    if (index && *index >= items_.size()) index.reset();
    if (index == selected_) return;
    if (ListItemRenderer* old = selected_ ? rendererAt(*selected_) : nullptr) old->setSelected(false);
    selected_ = index;
    if (ListItemRenderer* row = selected_ ? rendererAt(*selected_) : nullptr) row->setSelected(true);
    selectionChanged_.emit();
}

ListItemRenderer* ListView::rendererAt(std::size_t index) const {
    return dynamic_cast<ListItemRenderer*>(content().childAt(index));
}

void ListView::showVisibleRows() {
    // Rows out of view are not drawn at all, so a long list costs only what shows.
    const float top = scrollPosition(), bottom = top + viewHeight();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ListItemRenderer* row = rendererAt(i);
        const float y = static_cast<float>(i) * rowHeight_;
        // With 130-unit rows and top at 130, row 0 ends exactly at the edge and is hidden.
        const bool inView = y + rowHeight_ > top && y < bottom;
        row->setVisible(inView);
        if (inView && loader_ != nullptr) row->requestIcon(*loader_);
    }
}

}  // namespace veltrino::engine
