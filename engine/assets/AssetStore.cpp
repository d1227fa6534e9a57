/*
 * Turns queued folders into named textures, texts and sounds, and answers lookups by those names.
 * Both ways of loading first have the queue listed as sorted, classified items, then pass each one
 * to the same load step, either spread over juggler frames or in one go. Decoding and playing are
 * left to the loader and the sound player, while the maps here hold the results. Two shortcuts
 * bypass the listing: one picture can be fetched from folders still in the queue, and a font from
 * a folder given directly. Because listing empties the queue, the picture shortcut works only
 * before a load begins.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/TextFile.h"
#include "engine/formats/AnimationFrames.h"
#include "engine/formats/FormatError.h"
#include "engine/formats/TextureAtlasXml.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontDescriptor.h"
#include "engine/time/Juggler.h"

#include <algorithm>
#include <system_error>

namespace veltrino::engine {

namespace fs = std::filesystem;

AssetStore::AssetStore(AssetLoader& loader, SoundPlayer& sounds) : loader_(loader), sounds_(sounds) {}

// The frame handler holds a bare pointer to this store, so a load still under way is cancelled
// before the store goes.
AssetStore::~AssetStore() {
    if (loading_) loading_->cancel();
}

void AssetStore::enqueue(fs::path folder) { queue_.push_back(std::move(folder)); }

// Classifies every file before anything is loaded, which gives the progress its total. A missing
// folder throws here and leaves the queue as it was; the queue is emptied only when the whole
// listing has succeeded.
std::vector<AssetStore::Item> AssetStore::listQueue() {
    std::vector<Item> items;
    for (const fs::path& folder : queue_) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) throw AssetError(folder.string(), "asset folder not found");
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        // Directory order is unspecified, so sorting makes the load order, and with it which file
        // a duplicate name is blamed on, the same everywhere. Folders themselves keep the order
        // they were queued in.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string extension = file.extension().string();
            // Works on a copy of the path, because replace_extension changes the path it is called
            // on.
            const auto sibling = [&](const char* ext) {
                return fs::exists(fs::path(file).replace_extension(ext));
            };
            Item::Kind kind;
            if (extension == ".png") {
                if (sibling(".xml")) continue;  // the atlas loads it
                kind = Item::Kind::Texture;
            } else if (extension == ".xml") {
                kind = sibling(".png") ? Item::Kind::Atlas : Item::Kind::Text;
            } else if (extension == ".pex") {
                kind = Item::Kind::Text;
            } else if (extension == ".wav" || extension == ".ogg") {
                kind = Item::Kind::Sound;
            } else {
                // Other files are passed over silently, font descriptors among them. The
                // comparison is case-sensitive, so "A.PNG" is passed over too.
                continue;
            }
            std::uintmax_t bytes = fs::file_size(file, error);
            // An atlas is loaded in one step, so its picture counts towards the frame's budget
            // along with its XML.
            if (kind == Item::Kind::Atlas)
                bytes += fs::file_size(fs::path(file).replace_extension(".png"), error);
            items.push_back({kind, file, bytes});
        }
    }
    queue_.clear();
    return items;
}

// The listing happens in this call, so a missing folder throws to the caller at once, while a
// broken file throws later, from the juggler's frame.
void AssetStore::loadQueue(Juggler& juggler, Progress onProgress, std::uintmax_t bytesPerFrame) {
    auto items = std::make_shared<std::vector<Item>>(listQueue());
    if (items->empty()) {
        if (onProgress) onProgress(1.0);
        return;
    }
    // The position and the list are shared pointers so that every copy of the handler sees the
    // same progress.
    auto next = std::make_shared<std::size_t>(0);
    loading_ = juggler.onEnterFrame([this, items, next, onProgress = std::move(onProgress),
                                     bytesPerFrame](double) {
        std::uintmax_t loaded = 0;
        // The first file of a frame is taken whatever its size, otherwise one larger than the
        // budget would never load. With a budget of 1000 and files of 700, 200 and 300, the first
        // two load together and the third, which would make 1200, waits for the next frame.
        while (*next < items->size() && (loaded == 0 || loaded + (*items)[*next].bytes <= bytesPerFrame)) {
            const Item& item = (*items)[(*next)++];
            load(item);
            // An empty file counts as one byte; at zero it would leave the frame looking untouched
            // and let a file of any size follow it.
            loaded += std::max<std::uintmax_t>(item.bytes, 1);
            // Loading is marked finished before the last progress call, so a callback that
            // receives 1 finds isLoading() false and may start another load.
            if (*next == items->size()) {
                loading_->cancel();
                loading_.reset();
            }
            // Progress counts files, not bytes: three of four gives 0.75 whatever their sizes, and
            // the last file gives exactly 1.
            if (onProgress) onProgress(static_cast<double>(*next) / static_cast<double>(items->size()));
        }
    });
}

void AssetStore::loadQueueNow(const Progress& onProgress) {
    const std::vector<Item> items = listQueue();
    for (std::size_t i = 0; i < items.size(); ++i) {
        load(items[i]);
        if (onProgress) onProgress(static_cast<double>(i + 1) / static_cast<double>(items.size()));
    }
    if (items.empty() && onProgress) onProgress(1.0);
}

// Files are known by their stem, so the folder and extension play no part in the name. A repeated
// texture name throws, whereas a repeated text replaces the earlier one: "glow.pex" and "glow.xml"
// would share one entry.
void AssetStore::load(const Item& item) {
    const std::string stem = item.file.stem().string();
    switch (item.kind) {
        case Item::Kind::Atlas:
            loadAtlas(item.file);
            break;
        case Item::Kind::Texture: {
            auto texture = loader_.loadTexture(item.file);
            TextureRegion region{texture, 0, 0, texture->width(), texture->height()};
            addTexture(stem, std::move(region), item.file);
            break;
        }
        case Item::Kind::Text:
            texts_[stem] = readTextFile(item.file);
            break;
        case Item::Kind::Sound:
            loader_.loadSound(stem, item.file);
            soundNames_.push_back(stem);
            break;
    }
}

namespace {

// A format error says what is wrong but is rethrown as an AssetError so that it also names the
// file.
TextureAtlasXml readAtlas(const fs::path& xmlFile) {
    try {
        return parseTextureAtlasXml(readTextFile(xmlFile));
    } catch (const FormatError& error) {
        throw AssetError(xmlFile.string(), error.what());
    }
}

// The right and bottom edges may touch the picture's: in a picture 512 wide, a frame at x 500 may
// be 12 wide, but 13 throws.
TextureRegion regionOf(const std::shared_ptr<Texture>& texture, const AtlasSubTexture& sub,
                       const fs::path& xmlFile) {
    if (sub.x + sub.width > texture->width() || sub.y + sub.height > texture->height()) {
        throw AssetError(xmlFile.string(), "frame \"" + sub.name + "\" lies outside its picture");
    }
    return {texture,    sub.x,      sub.y,          sub.width,      sub.height,
            sub.frameX, sub.frameY, sub.frameWidth, sub.frameHeight};
}

fs::path pictureOf(const fs::path& xmlFile) { return fs::path(xmlFile).replace_extension(".png"); }

}  // namespace

// All frames share the one texture, and their names enter the same table as lone pictures, so a
// frame and a PNG of the same name clash.
void AssetStore::loadAtlas(const fs::path& xmlFile) {
    const TextureAtlasXml atlas = readAtlas(xmlFile);
    auto texture = loader_.loadTexture(pictureOf(xmlFile));
    for (const AtlasSubTexture& sub : atlas.subTextures)
        addTexture(sub.name, regionOf(texture, sub, xmlFile), xmlFile);
}

// Searches folders in queue order and the first match wins; within a folder a lone PNG comes
// before any atlas frame. Nothing is cached, so each call decodes the picture again.
TextureRegion AssetStore::loadPictureNow(std::string_view name) {
    for (const fs::path& folder : queue_) {
        std::error_code error;
        const fs::path lone = folder / (std::string(name) + ".png");
        // A PNG with an XML beside it is an atlas sheet, not a picture of its own name, the same
        // rule the listing follows.
        if (fs::exists(lone, error) && !fs::exists(fs::path(lone).replace_extension(".xml"), error)) {
            auto texture = loader_.loadTexture(lone);
            return {texture, 0, 0, texture->width(), texture->height()};
        }
        // A missing folder is only skipped here; the listing is what reports it.
        if (!fs::is_directory(folder, error)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".xml" || !fs::exists(pictureOf(entry.path()), error)) continue;
            const TextureAtlasXml atlas = readAtlas(entry.path());
            if (const AtlasSubTexture* sub = atlas.find(name)) {
                return regionOf(loader_.loadTexture(pictureOf(entry.path())), *sub, entry.path());
            }
        }
    }
    throw AssetError(std::string(name), "no such picture in the asset folders");
}

std::shared_ptr<const BitmapFont> AssetStore::loadFontNow(const fs::path& folder, std::string_view name) {
    const fs::path fnt = folder / (std::string(name) + ".fnt");
    FontDescriptor descriptor = parseFontDescriptor(readTextFile(fnt), fnt.string());
    std::vector<TextureRegion> pages;
    for (const std::string& page : descriptor.pages) {
        auto texture = loader_.loadTexture(folder / page);
        pages.push_back({texture, 0, 0, texture->width(), texture->height()});
    }
    // The descriptor is moved away here, so its page list has to be read before this line. Regions
    // are in the descriptor's page order.
    auto font = std::make_shared<const BitmapFont>(std::move(descriptor), std::move(pages), fnt.string());
    // Loading a name again replaces the entry, while labels already holding the old font keep it
    // alive through their own pointer.
    fonts_.insert_or_assign(std::string(name), font);
    return font;
}

// emplace leaves an existing entry untouched and reports false, so the first texture of a name
// stays and the second file is the one named in the error.
void AssetStore::addTexture(const std::string& name, TextureRegion region, const fs::path& file) {
    if (!textures_.emplace(name, std::move(region)).second) {
        throw AssetError(file.string(), "texture \"" + name + "\" is defined twice");
    }
}

// The reference points into a map whose entries are never erased or replaced, so it stays valid
// while more textures load, for as long as the store lives.
const TextureRegion& AssetStore::getTexture(std::string_view name) const {
    const auto found = textures_.find(name);
    if (found == textures_.end()) throw AssetError(std::string(name), "no such texture");
    return found->second;
}

// The frame names are picked from the store's own names, which is why the second lookup is not
// checked. An empty result throws, so callers can rely on at least one frame.
std::vector<TextureRegion> AssetStore::getTextures(std::string_view prefix) const {
    std::vector<std::string> names;
    names.reserve(textures_.size());
    for (const auto& [name, region] : textures_) names.push_back(name);
    std::vector<TextureRegion> frames;
    for (const std::string& name : animationFrameNames(names, prefix))
        frames.push_back(textures_.find(name)->second);
    if (frames.empty()) throw AssetError(std::string(prefix), "no texture with this prefix");
    return frames;
}

const std::string& AssetStore::getXml(std::string_view name) const {
    const auto found = texts_.find(name);
    if (found == texts_.end()) throw AssetError(std::string(name), "no such description");
    return found->second;
}

std::shared_ptr<const BitmapFont> AssetStore::getFont(std::string_view name) const {
    const auto found = fonts_.find(name);
    if (found == fonts_.end()) throw AssetError(std::string(name), "no such font");
    return found->second;
}

// The way to ask about a texture that may be absent, since getTexture throws.
bool AssetStore::hasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }

std::vector<std::string> AssetStore::soundNames() const { return soundNames_; }

std::shared_ptr<SoundChannel> AssetStore::playSound(std::string_view name, double startOffsetSeconds,
                                                    int loops, double volume) {
    return sounds_.play(name, startOffsetSeconds, loops, volume);
}

void AssetStore::stopAllSounds() { sounds_.stopAll(); }

}  // namespace veltrino::engine
