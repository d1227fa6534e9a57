/*
 * Runs the asset store against real files in a temporary folder, with a fake loader in place of
 * picture decoding and a null player in place of sound. The fixture writes a small set of atlas,
 * picture, particle and sound files; tests queue its folders, load them at once or frame by frame
 * through a juggler, and then look assets up by name. The fake loader records the pictures it is
 * asked for, which shows what was loaded and in which order. Failure tests check that the error
 * carries the name or file at fault.
 */
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/NullSoundPlayer.h"
#include "engine/text/BitmapFont.h"
#include "engine/time/Juggler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace veltrino::engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixed size matters to the atlas tests: regions have to fit in 256x128, and the lone pictures
// report these numbers as their own.
class FakeTexture final : public Texture {
public:
    [[nodiscard]] int width() const override { return 256; }
    [[nodiscard]] int height() const override { return 128; }
};

// Decodes nothing: every picture is 256x128, every sound is known by name to the null player.
class FakeLoader final : public AssetLoader {
public:
    explicit FakeLoader(NullSoundPlayer& sounds) : sounds_(sounds) {}

    std::shared_ptr<Texture> loadTexture(const fs::path& png) override {
        // Kept in call order, so a test can see both which files were loaded and when; pictures
        // made from bytes leave no entry.
        textures.push_back(png.filename().string());
        return std::make_shared<FakeTexture>();
    }
    std::shared_ptr<Texture> textureFromBytes(std::span<const std::uint8_t> /*bytes*/,
                                              const std::string& /*source*/) override {
        return std::make_shared<FakeTexture>();
    }
    // Registers the name with the same player the store plays through, without reading the wav.
    void loadSound(const std::string& name, const fs::path& /*wav*/) override { sounds_.addSound(name); }

    std::vector<std::string> textures;

private:
    NullSoundPlayer& sounds_;
};

class AssetStoreTest : public ::testing::Test {
protected:
    // Makes six loading steps out of eight assets and one stray file: the two pictures that belong
    // to a description are loaded along with it or as their own step, and notes.txt must add none.
    void SetUp() override {
        write("textures/board.xml",
              R"(<TextureAtlas imagePath="board.png">
                   <SubTexture name="glow0002" x="10" y="0" width="10" height="10"/>
                   <SubTexture name="glow0001" x="0" y="0" width="10" height="10" frameX="-2" frameY="-3" frameWidth="14" frameHeight="16"/>
                   <SubTexture name="logo" x="0" y="20" width="200" height="50"/>
                 </TextureAtlas>)");
        write("textures/board.png", "png bytes");
        write("textures/splash.png", "png bytes");
        write("textures/notes.txt", "not an asset");
        write("pex/slidePex.pex", "<particleEmitterConfig/>");
        write("pex/slidePex.png", "png bytes");
        write("audio/click.wav", "wav bytes");
        write("audio/boom.wav", "wav bytes");
    }
    void write(const std::string& name, const std::string& text) { root_.write(name, text); }
    void enqueueAll() {
        // The order of the folders here fixes the order of the progress steps and of the recorded
        // pictures.
        for (const char* folder : {"audio", "pex", "textures"}) store_.enqueue(root_ / folder);
    }

    support::TempFolder root_;
    // Declaration order counts: the loader refers to the player and the store to both, so each
    // must be built before, and destroyed after, what uses it.
    NullSoundPlayer sounds_;
    FakeLoader loader_{sounds_};
    AssetStore store_{loader_, sounds_};
};

TEST_F(AssetStoreTest, LoadsEveryKindByNameWithProgressPerFile) {
    enqueueAll();
    std::vector<double> progress;
    store_.loadQueueNow([&](double ratio) { progress.push_back(ratio); });

    // audio: 2 sounds; pex: description and its picture; textures: the atlas (with its picture) and a lone
    // picture.
    EXPECT_THAT(progress, ElementsAre(1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, 1.0));
    // board.png appears once: the atlas brings it in, and the folder scan must not load it again
    // as a lone picture.
    EXPECT_THAT(loader_.textures, ElementsAre("slidePex.png", "board.png", "splash.png"));

    const TextureRegion& glow = store_.getTexture("glow0001");
    EXPECT_EQ(glow.width, 10);
    EXPECT_EQ(glow.frameWidth, 14);
    // The offset is the negated frameY of the atlas entry: -3 becomes 3.
    EXPECT_EQ(glow.offsetY(), 3);
    EXPECT_EQ(store_.getTexture("logo").y, 20);
    EXPECT_EQ(store_.getTexture("splash").width, 256);
    EXPECT_EQ(store_.getTexture("slidePex").height, 128);
    EXPECT_EQ(store_.getXml("slidePex"), "<particleEmitterConfig/>");
    EXPECT_THAT(store_.soundNames(), ElementsAre("boom", "click"));
    // The null player knows the name, so the call returns a sound instead of throwing, but one
    // that is not playing.
    EXPECT_FALSE(store_.playSound("click")->isPlaying());
}

TEST_F(AssetStoreTest, AnimationFramesComeInNameOrder) {
    enqueueAll();
    store_.loadQueueNow();
    const auto frames = store_.getTextures("glow");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].x, 0);  // glow0001, though the atlas lists it second
    EXPECT_EQ(frames[1].x, 10);
}

TEST_F(AssetStoreTest, LoadingSpreadsOverFramesAndEndsWithExactlyOne) {
    enqueueAll();
    Juggler juggler;
    std::vector<double> progress;
    // The last argument is the byte budget per frame, set below the size of every file so that
    // each frame can take no more than one.
    store_.loadQueue(
        juggler, [&](double ratio) { progress.push_back(ratio); }, 1);
    EXPECT_TRUE(progress.empty()) << "nothing loads before the first frame";
    EXPECT_TRUE(store_.isLoading());

    juggler.advanceTime(1.0 / 60);
    EXPECT_EQ(progress.size(), 1u) << "a one-byte budget still loads one file a frame";
    // Five files remain, so ten frames are more than enough; the count of six below also shows
    // that the spare frames report nothing further.
    for (int frame = 0; frame < 10; ++frame) juggler.advanceTime(1.0 / 60);
    ASSERT_EQ(progress.size(), 6u);
    // Compared exactly, not nearly: callers can test for 1.0 to learn that loading is over.
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_FALSE(store_.isLoading());
}

TEST_F(AssetStoreTest, AnEmptyQueueReportsOneAtOnce) {
    Juggler juggler;
    std::vector<double> progress;
    // The report comes from inside the call, as the juggler is never advanced here.
    store_.loadQueue(juggler, [&](double ratio) { progress.push_back(ratio); });
    EXPECT_THAT(progress, ElementsAre(1.0));
}

TEST_F(AssetStoreTest, MissingNamesAreErrorsCarryingTheName) {
    enqueueAll();
    store_.loadQueueNow();
    // One lookup for each kind of asset, run on a loaded store so that a miss is down to the name
    // and not to an empty store.
    const std::vector<std::pair<std::string, std::function<void()>>> lookups{
        {"nosuchTexture", [&] { (void)store_.getTexture("nosuchTexture"); }},
        {"nosuchPrefix", [&] { (void)store_.getTextures("nosuchPrefix"); }},
        {"nosuchPex", [&] { (void)store_.getXml("nosuchPex"); }},
        {"nosuchFont", [&] { (void)store_.getFont("nosuchFont"); }},
        {"nosuchSound", [&] { store_.playSound("nosuchSound"); }},
    };
    for (const auto& [name, lookup] : lookups) {
        try {
            lookup();
            ADD_FAILURE() << "no error for " << name;
        } catch (const AssetError& error) {
            EXPECT_EQ(error.name(), name);
            EXPECT_THAT(error.what(), HasSubstr(name));
        }
    }
}

// Three ways to be broken: XML that stops in the middle, a region that reaches x = 250 + 10 = 260
// on a picture 256 wide, and a region named "logo", which board.xml already defines.
TEST_F(AssetStoreTest, BrokenFilesStopTheLoadNamingTheFile) {
    const std::vector<std::pair<std::string, std::string>> broken{
        {"bad/cut.xml", R"(<TextureAtlas imagePath="cut.png"><SubTexture name="a" x="0")"},
        {"bad/outside.xml",
         R"(<TextureAtlas imagePath="outside.png"><SubTexture name="a" x="250" y="0" width="10" height="10"/></TextureAtlas>)"},
        {"bad/twice.xml",
         R"(<TextureAtlas imagePath="twice.png"><SubTexture name="logo" x="0" y="0" width="1" height="1"/></TextureAtlas>)"},
    };
    for (const auto& [file, xml] : broken) {
        // Clears the previous case's files, which would otherwise still break this load and could
        // be the ones named.
        fs::remove_all(root_ / "bad");
        write(file, xml);
        // With its picture present, the atlas cannot fail merely for a missing png.
        write(fs::path(file).replace_extension(".png").string(), "png bytes");
        NullSoundPlayer sounds;
        FakeLoader loader{sounds};
        // A new store for each case, since a failed load may leave regions or queue entries
        // behind.
        AssetStore store{loader, sounds};
        // The good folder goes first so that "logo" is already taken when twice.xml is read.
        store.enqueue(root_ / "textures");
        store.enqueue(root_ / "bad");
        try {
            store.loadQueueNow();
            ADD_FAILURE() << "no error for " << file;
        } catch (const AssetError& error) {
            EXPECT_THAT(error.name(), HasSubstr(fs::path(file).filename().string())) << error.what();
        }
    }
}

TEST_F(AssetStoreTest, FontsLoadAtOnceWithTheirPagesAndStayByName) {
    write("fonts/Plain.fnt",
          "info face=\"Plain\" size=20\ncommon lineHeight=24 base=18 scaleW=256 scaleH=128 pages=1\n"
          "page id=0 file=\"Plain_0.png\"\nchar id=65 x=0 y=0 width=8 height=16 xoffset=0 yoffset=2 "
          "xadvance=10 page=0\n");
    write("fonts/Plain_0.png", "png bytes");
    // Goes round the queue: nothing was enqueued, and the list below shows that only the font's
    // page was decoded.
    const auto font = store_.loadFontNow(root_ / "fonts", "Plain");
    EXPECT_THAT(loader_.textures, ElementsAre("Plain_0.png"));
    EXPECT_NE(font->glyph(U'A'), nullptr);
    // Pointer equality: the store hands out the very font it loaded, not a second copy.
    EXPECT_EQ(store_.getFont("Plain"), font);

    write("fonts/Broken.fnt", "not a font descriptor");
    // One descriptor does not exist and the other cannot be parsed; both errors have to mention
    // the .fnt file.
    for (const char* bad : {"Missing", "Broken"}) {
        try {
            (void)store_.loadFontNow(root_ / "fonts", bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string(bad) + ".fnt"));
        }
    }
}

TEST_F(AssetStoreTest, AMissingFolderIsAnErrorNamingIt) {
    // Stands outside the try block, so queueing a missing folder must not throw; the error belongs
    // to the load.
    store_.enqueue(root_ / "nosuchfolder");
    try {
        store_.loadQueueNow();
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_THAT(error.name(), HasSubstr("nosuchfolder"));
    }
}

}  // namespace
}  // namespace veltrino::engine
