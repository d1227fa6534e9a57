/*
 * Builds a button from rounded quads and two text fields instead of a picture. The layers are
 * added back to front: ink outline, lip, body, sheen, caption shadow and caption. The button
 * itself receives an empty region with only a frame size, while the visible parts are children of
 * its contents sprite.
 */
#include "engine/widgets/TextButton.h"

#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/text/Utf8.h"
#include "engine/widgets/TextMeasure.h"

namespace veltrino::engine {
namespace {

constexpr float kLip = 6.f;
constexpr float kRim = 3.f;

std::shared_ptr<Quad> pill(float x, float y, float width, float height, std::uint32_t top,
                           std::uint32_t bottom) {
    auto quad = std::make_shared<Quad>(width, height);
    quad->setGradient(top, bottom);
    // Half the height as radius turns the ends into half circles.
    quad->setCornerRadius(height / 2.f);
    quad->setPosition(x, y);
    return quad;
}

}  // namespace

std::shared_ptr<Button> makeTextButton(const std::string& caption, float width, float height,
                                       const WidgetFonts& fonts, ButtonLook look) {
    // A fully trimmed frame: nothing to draw, but it gives the button its size to be hit over.
    TextureRegion blank;
    blank.frameWidth = static_cast<int>(width);
    blank.frameHeight = static_cast<int>(height);
    auto button = std::make_shared<Button>(blank);

    Sprite& face = button->contents();
    const float body = height - kLip;
    face.addChild(pill(0.f, 0.f, width, height, widgetColors::kInk, widgetColors::kInk));
    // At height 66 the lip spans 8 to 63 and the body 3 to 57, so 6 units of lip show below the
    // body, with 3 of ink under them.
    face.addChild(
        pill(kRim, kRim + kLip - 1.f, width - 2.f * kRim, body - 2.f * kRim + 1.f, look.lip, look.lip));
    face.addChild(pill(kRim, kRim, width - 2.f * kRim, body - 2.f * kRim, look.light, look.dark));
    auto sheen = pill(kRim + height * 0.18f, kRim + 3.f, width - 2.f * kRim - height * 0.36f, body * 0.34f,
                      0xFFFFFF, look.light);
    sheen->setAlpha(0.45f);
    face.addChild(sheen);

    // One line that keeps clear of the rounded ends: a long caption gets a smaller size, not a wrap.
    const float room = width - 0.6f * height;
    float size = body * 0.44f;
    if (fonts.bold) {
        const float wide = advanceWidth(*fonts.bold, decodeUtf8(caption), size);
        // One step is enough when width grows in proportion to size: a caption 240 wide with room
        // for 180 goes from size 26.4 to 19.8.
        if (wide > room && wide > 0.f) size *= room / wide;
    }
    auto shadow = std::make_shared<TextField>(width, body, caption, fonts.bold, size, widgetColors::kInk);
    shadow->setAlpha(0.35f);
    shadow->setY(2.f);
    face.addChild(shadow);
    auto label = std::make_shared<TextField>(width, body, caption, fonts.bold, size, 0xFFFFFF);
    label->setName("caption");
    face.addChild(label);
    return button;
}

}  // namespace veltrino::engine
