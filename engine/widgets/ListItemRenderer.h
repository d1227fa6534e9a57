#pragma once

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/widgets/ImageLoader.h"
#include "engine/widgets/ListItem.h"
#include "engine/widgets/WidgetStyle.h"

#include <memory>
#include <optional>

namespace veltrino::engine {

// Draws one list row: icon (a placeholder until a fetched one arrives), label, accessory. The whole
// row is one touch target.
class ListItemRenderer : public Sprite {
public:
    static constexpr float kIconSize = 100.f;

    ListItemRenderer(const ListItem& item, float width, float height, const WidgetFonts& fonts);

    [[nodiscard]] bool selected() const { return selected_; }
    void setSelected(bool selected);

    // Fetches the icon from the item's address the first time it is asked to; a picture that arrives
    // after this row is gone is dropped, and one that fails shows the item's fallback.
    void requestIcon(ImageLoader& loader);
    [[nodiscard]] bool hasIcon() const { return icon_ != nullptr; }
    [[nodiscard]] const TextField& label() const { return *label_; }

    [[nodiscard]] DisplayObject* hitTest(Point local) override;

private:
    void showIcon(TextureRegion picture);

    float width_, height_;
    std::string iconUrl_;
    std::optional<TextureRegion> fallbackIcon_;
    bool iconRequested_ = false;
    bool selected_ = false;
    std::shared_ptr<Quad> background_;
    std::shared_ptr<Quad> placeholder_;
    std::shared_ptr<Image> icon_;
    std::shared_ptr<TextField> label_;
};

}  // namespace veltrino::engine
