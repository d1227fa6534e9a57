/*
 * Checks the built asset folder by reading the files themselves, without starting the game. Atlas
 * descriptions are gathered into one map of frames by name, which the picture and particle tests
 * search; PNG sizes and WAV formats are read from fixed places in the file headers. A missing PNG
 * or WAV reads as empty bytes, so it shows up as a failed size check.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// The folder is fixed when the tests are compiled, through a macro the build must define.
const fs::path kAssets = VELTRINO_TEST_ASSET_DIR;

// Numbers run from 1 to 16 without padding: "beat" and "_1" give beat1_1 up to beat16_1.
std::vector<std::string> padNames(const std::string& prefix, const std::string& suffix) {
    std::vector<std::string> names;
    for (int n = 1; n <= 16; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

// A file that cannot be opened gives an empty vector and no error, so callers must check the size
// before indexing.
std::vector<unsigned char> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PngSize {
    int width = 0, height = 0;
};

// Returns 0 by 0 for a file that is missing, too short or not a PNG. The size follows the 8-byte
// signature and the 8 bytes of length and type that open the first chunk, so width is at 16,
// height at 20, and 24 bytes are enough.
PngSize pngSize(const fs::path& path) {
    const auto bytes = readAll(path);
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return {};
    // PNG numbers are stored high byte first: 00 00 02 F8 is 2 * 256 + 248 = 760.
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

struct Frame {
    int x, y, width, height;
};

// Every frame of every atlas in textures/, checked to lie inside its page.
std::map<std::string, Frame> atlasFrames() {
    // One map serves all atlases, so a frame name must be unique across them. The checks here are
    // EXPECT and not ASSERT because a fatal assertion cannot be used in a function that returns a
    // value.
    std::map<std::string, Frame> frames;
    for (const auto& entry : fs::directory_iterator(kAssets / "textures")) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        const auto root = doc.child("TextureAtlas");
        // The page is found through the atlas's own imagePath. If it cannot be read its width is
        // 0, and the bounds checks below then fail for its frames too.
        const PngSize page = pngSize(kAssets / "textures" / root.attribute("imagePath").value());
        EXPECT_GT(page.width, 0) << entry.path();
        for (auto sub : root.children("SubTexture")) {
            const Frame f{sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                          sub.attribute("width").as_int(), sub.attribute("height").as_int()};
            const std::string name = sub.attribute("name").value();
            EXPECT_TRUE(frames.emplace(name, f).second) << name << " is in two atlases";
            EXPECT_LE(f.x + f.width, page.width) << name;
            EXPECT_LE(f.y + f.height, page.height) << name;
        }
    }
    return frames;
}

TEST(BuiltAssets, AtlasesHoldEveryPictureAtTheSizeItIsDrawnAt) {
    const auto frames = atlasFrames();
    struct Picture {
        std::string name;
        int width, height;
    };
    // These sizes are exact, so a picture rebuilt at another scale fails even if its proportions
    // are right.
    std::vector<Picture> pictures = {
        {"gameboardBG", 540, 540},        {"logo", 632, 155},          {"watchText", 232, 78},
        {"recordText", 296, 85},          {"playText", 183, 81},       {"skipBtn", 110, 110},
        {"reRecordBtn", 110, 110},        {"confirmBtn", 110, 110},    {"blackoutBeat", 145, 145},
        {"connectionErrorBtn", 400, 103}, {"buttonGlow0001", 185, 185}};
    for (const std::string& pad : padNames("beat", "_1")) pictures.push_back({pad, 140, 140});
    for (const Picture& p : pictures) {
        auto it = frames.find(p.name);
        // Must stop the test here, as the lines below dereference the iterator.
        ASSERT_NE(it, frames.end()) << p.name;
        EXPECT_EQ(it->second.width, p.width) << p.name;
        EXPECT_EQ(it->second.height, p.height) << p.name;
    }
    for (const char* name : {"heartFull", "heartEmpty", "selectedItemPex", "buttonGlowPex", "slidePex",
                             "coinExplosionPex", "flameButtonGlowPex"}) {
        EXPECT_TRUE(frames.count(name)) << name;
    }
    // The chain glow animates: its frames run on from 0001 without a gap.
    int glowFrames = 0;
    // Pads the number to four digits: 1 gives buttonGlow0001 and 10 gives buttonGlow0010. Counting
    // stops at the first missing name, so frames after a gap do not count towards the eight
    // required.
    while (frames.count("buttonGlow" + std::string(glowFrames + 1 < 10 ? "000" : "00") +
                        std::to_string(glowFrames + 1))) {
        ++glowFrames;
    }
    EXPECT_GE(glowFrames, 8);
    // The splash is measured from its own file, not looked up among the atlas frames.
    const PngSize splash = pngSize(kAssets / "textures" / "splash.png");
    EXPECT_EQ(splash.width, 760);
    EXPECT_EQ(splash.height, 1180);
}

TEST(BuiltAssets, FontsPointAtTheirPages) {
    for (const char* name : {"RobotoRegularFont", "RobotoBoldFont"}) {
        std::ifstream in(kAssets / "fonts" / (std::string(name) + ".fnt"));
        ASSERT_TRUE(in) << name;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Searched for as plain text, so the quotes and the bare file name must match exactly; a
        // page name with a folder in front would fail.
        const std::string file = "file=\"" + std::string(name) + ".png\"";
        EXPECT_NE(text.find(file), std::string::npos) << name;
        EXPECT_GT(pngSize(kAssets / "fonts" / (std::string(name) + ".png")).width, 0) << name;
    }
}

TEST(BuiltAssets, ParticleDescriptionsAreCompleteAndHaveTheirTexture) {
    const auto frames = atlasFrames();
    // Element names are matched with case, so particleLifeSpan and particleLifespanVariance must
    // keep their different spellings.
    const char* required[] = {"texture",
                              "sourcePositionVariance",
                              "speed",
                              "speedVariance",
                              "particleLifeSpan",
                              "particleLifespanVariance",
                              "angle",
                              "angleVariance",
                              "gravity",
                              "startColor",
                              "startColorVariance",
                              "finishColor",
                              "finishColorVariance",
                              "maxParticles",
                              "startParticleSize",
                              "startParticleSizeVariance",
                              "finishParticleSize",
                              "duration",
                              "emitterType",
                              "blendFuncSource",
                              "blendFuncDestination"};
    for (const char* name :
         {"selectedItemPex", "buttonGlowPex", "slidePex", "coinExplosionPex", "flameButtonGlowPex"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kAssets / "pex" / (std::string(name) + ".pex")).c_str())) << name;
        const auto root = doc.child("particleEmitterConfig");
        // A missing element converts to false. Presence is enough for most of the list; only the
        // two values below must also be above zero.
        for (const char* element : required) EXPECT_TRUE(root.child(element)) << name << ": " << element;
        EXPECT_GT(root.child("maxParticles").attribute("value").as_int(), 0) << name;
        EXPECT_GT(root.child("particleLifeSpan").attribute("value").as_double(), 0.0) << name;
        // The texture is looked up by the description's own name among the atlas frames; the
        // content of its texture element is not compared.
        EXPECT_TRUE(frames.count(name)) << name << " has no texture";
    }
}

TEST(BuiltAssets, EverySoundIsSixteenBitPcmAt44k) {
    // Two sets of 16 pad sounds and 13 single ones make 45 files. Those with 8Bit in their name
    // must hold sixteen-bit samples as well.
    std::vector<std::string> sounds = padNames("VeltrinoSound_8Bit_beat", "");
    for (const std::string& s : padNames("VeltrinoSound_blipSideSynth_beat", "")) sounds.push_back(s);
    for (const char* s : {"click", "boom", "success", "itemSelect", "itemDeselect", "coin0", "coin1", "fail0",
                          "fail1", "fail2", "countdownTone", "redemptionBgTicker", "redemptionSuccess"}) {
        sounds.emplace_back(s);
    }
    for (const std::string& name : sounds) {
        const auto bytes = readAll(kAssets / "audio" / (name + ".wav"));
        // Guards the fixed offsets below, and requires at least one byte beyond a plain 44-byte
        // header.
        ASSERT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF") << name;
        // WAV fields are low byte first, and these offsets hold only when the format chunk comes
        // directly after the 12-byte RIFF header. A format tag of 1 means PCM.
        EXPECT_EQ(bytes[20] | bytes[21] << 8, 1) << name;
        // The bytes 44 AC 00 give 68 + 172 * 256 = 44100.
        EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 44100) << name;
        EXPECT_EQ(bytes[34] | bytes[35] << 8, 16) << name;
    }
}

}  // namespace
