#pragma once

#include "engine/widgets/Scroller.h"

#include <memory>

namespace veltrino::engine {

// A scrolling column: items one below the other with a gap, each centred across the width.
class ScrollContainer : public Scroller {
public:
    ScrollContainer(float width, float height, float gap = 20.f);

    void addItem(std::shared_ptr<DisplayObject> item);
    void removeItem(const DisplayObject& item);
    [[nodiscard]] std::size_t itemCount() const { return content().numChildren(); }
    [[nodiscard]] float gap() const { return gap_; }
    void setGap(float gap);

    // Places the items again; call it after an item changed its size.
    void layout();

private:
    float gap_;
};

}  // namespace veltrino::engine
