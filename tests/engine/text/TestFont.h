#pragma once

#include "engine/render/HeadlessRenderDevice.h"
#include "engine/text/BitmapFont.h"

#include <memory>
#include <string>
#include <vector>

namespace veltrino::engine {

// A monospaced test font drawn at size 20: every letter, digit and '.' is 8 wide with an advance of
// 10 and sits 2 below the line's top; lines are 24 apart; "AV" kerns by -3.
inline std::string testFontText() {
    std::string text =
        "info face=\"Test\" size=20 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=24 base=18 scaleW=256 scaleH=256 pages=1 packed=0\n"
        "page id=0 file=\"test.png\"\n"
        "chars count=64\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        text += "char id=" + std::to_string(static_cast<int>(glyphs[i])) +
                " x=" + std::to_string(i % 25 * 10) + " y=" + std::to_string(i / 25 * 20) +
                " width=8 height=16 xoffset=0 yoffset=2 xadvance=10 page=0\n";
    }
    text += "kernings count=1\nkerning first=65 second=86 amount=-3\n";
    return text;
}

inline std::shared_ptr<BitmapFont> makeTestFont(HeadlessRenderDevice& device) {
    const std::vector<std::uint8_t> pixels(256 * 256 * 4, 255);
    TextureRegion page{device.createTexture(256, 256, pixels.data()), 0, 0, 256, 256};
    return std::make_shared<BitmapFont>(parseFontDescriptor(testFontText(), "test.fnt"),
                                        std::vector<TextureRegion>{page}, "test.fnt");
}

}  // namespace veltrino::engine
