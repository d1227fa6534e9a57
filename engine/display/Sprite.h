#pragma once

#include "engine/display/DisplayObject.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// A container: children are drawn in order, so the last one is on top and is hit first.
class Sprite : public DisplayObject {
public:
    Sprite() = default;
    ~Sprite() override;

    // Adding a child that has a parent moves it. Returns the child for chaining set-up.
    template <class T>
    T& addChild(std::shared_ptr<T> child) {
        T& added = *child;
        addChildAt(std::move(child), children_.size());
        return added;
    }
    // `index` past the end appends.
    void addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    // The removed child, or null if it is not a child of this sprite.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(std::size_t index);
    void removeChildren();

    [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
    // Null past the end.
    [[nodiscard]] DisplayObject* childAt(std::size_t index) const;
    [[nodiscard]] std::shared_ptr<DisplayObject> sharedChildAt(std::size_t index) const;
    // The index of a child, or numChildren() if it is not one.
    [[nodiscard]] std::size_t childIndex(const DisplayObject& child) const;
    void setChildIndex(const DisplayObject& child, std::size_t index);
    [[nodiscard]] DisplayObject* childByName(std::string_view name) const;

    [[nodiscard]] Rect boundsIn(const Matrix& toSpace) const override;
    [[nodiscard]] DisplayObject* hitTest(Point local) override;

protected:
    void draw(Painter& painter) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace veltrino::engine
