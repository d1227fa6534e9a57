#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Point.h"
#include "engine/core/Rect.h"
#include "engine/core/Signal.h"
#include "engine/render/RenderDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace veltrino::engine {

class Painter;
class Sprite;
class TouchEvent;

// A node of the display tree. Positions are in the parent's space; rotation is in radians about the
// pivot, which is also the point that sits at (x, y).
class DisplayObject {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] float x() const { return x_; }
    [[nodiscard]] float y() const { return y_; }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    void setPosition(float x, float y) { x_ = x, y_ = y; }
    [[nodiscard]] float pivotX() const { return pivotX_; }
    [[nodiscard]] float pivotY() const { return pivotY_; }
    void setPivot(float x, float y) { pivotX_ = x, pivotY_ = y; }
    void setPivotX(float x) { pivotX_ = x; }
    void setPivotY(float y) { pivotY_ = y; }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Reads scaleX; sets both.
    [[nodiscard]] float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setRotation(float radians) { rotation_ = radians; }
    [[nodiscard]] float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool touchable() const { return touchable_; }
    void setTouchable(bool touchable) { touchable_ = touchable; }
    [[nodiscard]] BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    [[nodiscard]] Sprite* parent() const { return parent_; }
    [[nodiscard]] const DisplayObject& root() const;
    [[nodiscard]] DisplayObject& root();
    // True for this object itself and anything inside it.
    [[nodiscard]] bool isAncestorOf(const DisplayObject& other) const;
    // The parent may hold the last owner: do not touch `this` after calling it unless you hold one.
    void removeFromParent();

    // Parent space from this object's space.
    [[nodiscard]] Matrix localTransform() const;
    // Root space from this object's space.
    [[nodiscard]] Matrix globalTransform() const;
    // `space`'s coordinates from this object's; null means the root. `space` must share the root.
    [[nodiscard]] Matrix transformTo(const DisplayObject* space) const;
    [[nodiscard]] Point localToGlobal(Point local) const;
    [[nodiscard]] Point globalToLocal(Point global) const;

    // Bounds in the parent's space, or in any space of the same tree (null: the root).
    [[nodiscard]] Rect bounds() const { return boundsIn(localTransform()); }
    [[nodiscard]] Rect bounds(const DisplayObject* space) const { return boundsIn(transformTo(space)); }
    // Bounds after `toSpace` maps this object's space; a leaf maps its own rect.
    [[nodiscard]] virtual Rect boundsIn(const Matrix& toSpace) const = 0;

    // Width and height in the parent's space; setting them scales (a text field resizes its box instead).
    [[nodiscard]] float width() const { return bounds().width; }
    [[nodiscard]] float height() const { return bounds().height; }
    virtual void setWidth(float width);
    virtual void setHeight(float height);

    // The topmost object taking touches at `local` (this object's space), or null. Invisible, fully
    // transparent and untouchable objects are never hit, and neither is anything inside them.
    [[nodiscard]] virtual DisplayObject* hitTest(Point local);
    [[nodiscard]] bool takesTouches() const { return visible_ && touchable_ && alpha_ > 0.f; }

    // Touches that began on this object or on anything inside it.
    Connection addTouchListener(std::function<void(TouchEvent&)> listener);
    void dispatchTouch(TouchEvent& event) const { touchListeners_.emit(event); }

    // Alive exactly as long as this object: keep a weak_ptr to it to know whether the object is gone
    // (tweens and bound callbacks use it as their guard). Keep no shared_ptr to it.
    [[nodiscard]] std::shared_ptr<const void> lifetimeToken() const { return token_; }

    // Draws this object and what is inside it unless it is invisible or fully transparent.
    void render(Painter& painter);

protected:
    // Emits this object's triangles in its own space; the painter already holds its transform and alpha.
    virtual void draw(Painter& painter) = 0;

private:
    friend class Sprite;

    std::string name_;
    float x_ = 0.f, y_ = 0.f, pivotX_ = 0.f, pivotY_ = 0.f;
    float scaleX_ = 1.f, scaleY_ = 1.f, rotation_ = 0.f, alpha_ = 1.f;
    bool visible_ = true, touchable_ = true;
    BlendMode blendMode_ = BlendMode::Normal;
    Sprite* parent_ = nullptr;
    Signal<TouchEvent&> touchListeners_;
    std::shared_ptr<const void> token_;
};

}  // namespace veltrino::engine
