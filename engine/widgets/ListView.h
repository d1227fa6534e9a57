#pragma once

#include "engine/core/Signal.h"
#include "engine/widgets/ImageLoader.h"
#include "engine/widgets/ListItem.h"
#include "engine/widgets/ListItemRenderer.h"
#include "engine/widgets/Scroller.h"
#include "engine/widgets/WidgetStyle.h"

#include <optional>
#include <vector>

namespace veltrino::engine {

// A scrolling list of rows; tapping a row selects it. Icons from addresses are fetched when their row
// first scrolls into view. The loader, if any, must outlive the list.
class ListView : public Scroller {
public:
    ListView(float width, float height, WidgetFonts fonts, ImageLoader* loader = nullptr,
             float rowHeight = 130.f);

    // New contents; any selection is cleared (with its own change) and the list scrolls to the top.
    void setItems(std::vector<ListItem> items);
    [[nodiscard]] const std::vector<ListItem>& items() const { return items_; }
    [[nodiscard]] float rowHeight() const { return rowHeight_; }

    [[nodiscard]] std::optional<std::size_t> selectedIndex() const { return selected_; }
    [[nodiscard]] const ListItem* selectedItem() const { return selected_ ? &items_[*selected_] : nullptr; }
    // An index past the end clears the selection.
    void setSelectedIndex(std::optional<std::size_t> index);
    void clearSelection() { setSelectedIndex(std::nullopt); }
    // After every change of the selection, clearing included.
    [[nodiscard]] Signal<>& selectionChanged() { return selectionChanged_; }

    [[nodiscard]] ListItemRenderer* rendererAt(std::size_t index) const;

private:
    void showVisibleRows();

    WidgetFonts fonts_;
    ImageLoader* loader_;
    float rowHeight_;
    std::vector<ListItem> items_;
    std::optional<std::size_t> selected_;
    Signal<> selectionChanged_;
    ScopedConnection scrolledConnection_;
};

}  // namespace veltrino::engine
