/*
 * Measures advances and pair spacing by shaping text with HarfBuzz in the font's design units,
 * leaving the conversion to whole pixels to the end. For each glyph it reads the nominal advance,
 * then shapes that glyph in front of each glyph of the set; the change in its advance becomes the
 * kerning amount. One buffer serves all the pairs, so the work grows with the square of the set.
 */
#include "tools/fontgen/LayoutReader.h"

#include <hb.h>

#include <cmath>
#include <memory>

#include "tools/common/ToolError.h"
#include "tools/fontgen/GlyphSet.h"

namespace veltrino::tools {
namespace {

// Makes a deleter type from a HarfBuzz destroy function, so the pointers need no stored function.
template <auto Destroy>
struct HbDelete {
    template <typename T>
    void operator()(T* p) const {
        Destroy(p);
    }
};
using BlobPtr = std::unique_ptr<hb_blob_t, HbDelete<hb_blob_destroy>>;
using FacePtr = std::unique_ptr<hb_face_t, HbDelete<hb_face_destroy>>;
using FontPtr = std::unique_ptr<hb_font_t, HbDelete<hb_font_destroy>>;
using BufferPtr = std::unique_ptr<hb_buffer_t, HbDelete<hb_buffer_destroy>>;

}  // namespace

LayoutMetrics readLayout(const std::filesystem::path& ttf, int pixelSize,
                         const std::vector<char32_t>& glyphs) {
    BlobPtr blob(hb_blob_create_from_file_or_fail(ttf.c_str()));
    if (!blob) throw ToolError(ttf.string() + ": cannot read font file");
    FacePtr face(hb_face_create(blob.get(), 0));
    const unsigned unitsPerEm = hb_face_get_upem(face.get());
    // HarfBuzz hands back an empty face for data it cannot parse, not null, so the glyph count is
    // what reveals it. The em size is also a divisor below.
    if (hb_face_get_glyph_count(face.get()) == 0 || unitsPerEm == 0) {
        throw ToolError(ttf.string() + ": not a usable font");
    }
    FontPtr font(hb_font_create(face.get()));
    // A scale equal to the em size makes one position unit equal one design unit.
    hb_font_set_scale(font.get(), static_cast<int>(unitsPerEm), static_cast<int>(unitsPerEm));
    BufferPtr buffer(hb_buffer_create());

    // Ligatures and contextual forms off: a pair must stay two glyphs to measure its spacing.
    const hb_feature_t features[] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
                                     {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
                                     {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u}};
    const double pixelsPerUnit = static_cast<double>(pixelSize) / unitsPerEm;

    LayoutMetrics metrics;
    for (char32_t first : glyphs) {
        hb_codepoint_t firstGlyph = 0;
        if (!hb_font_get_nominal_glyph(font.get(), first, &firstGlyph)) {
            throw ToolError(ttf.string() + ": no glyph for " + codepointName(first));
        }
        const hb_position_t nominal = hb_font_get_glyph_h_advance(font.get(), firstGlyph);
        metrics.advances[first] = static_cast<int>(std::lround(nominal * pixelsPerUnit));
        for (char32_t second : glyphs) {
            // Clearing also drops direction, script and language, so they are set again for each
            // pair.
            hb_buffer_clear_contents(buffer.get());
            const std::uint32_t pair[] = {first, second};
            hb_buffer_add_utf32(buffer.get(), pair, 2, 0, 2);
            hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
            hb_buffer_set_language(buffer.get(), hb_language_from_string("en", -1));
            hb_shape(font.get(), buffer.get(), features, 3);
            unsigned count = 0;
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
            // Features still switched on may merge or split the pair; position 0 would then not
            // describe the first glyph alone.
            if (count != 2) continue;
            // With 1000 units per em at 72 pixels, -80 units are -5.76 and round to -6, while 6
            // units are 0.43 and drop out as zero.
            const int amount =
                static_cast<int>(std::lround((positions[0].x_advance - nominal) * pixelsPerUnit));
            if (amount != 0) metrics.kernings.push_back({first, second, amount});
        }
    }
    return metrics;
}

}  // namespace veltrino::tools
