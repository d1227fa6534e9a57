#pragma once

#include "engine/assets/AssetLoader.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/TextureRegion.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

class BitmapFont;
class FrameHandler;
class Juggler;

// Every texture, animation, particle description, font and sound of the game, by name. Folders are
// queued, then loaded file by file with progress; in a folder, NAME.xml beside NAME.png is an atlas
// whose frames are textures, a lone PNG is a texture named by its stem, .pex and other .xml files
// are descriptions by stem, and .wav and .ogg files are sounds by stem.
class AssetStore {
public:
    using Progress = std::function<void(double ratio)>;

    AssetStore(AssetLoader& loader, SoundPlayer& sounds);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    void enqueue(std::filesystem::path folder);

    // Loads the queue over the next frames of `juggler`, about `bytesPerFrame` of files a frame (at
    // least one file) so a progress bar can move; `onProgress` follows every file and ends with
    // exactly 1 (at once for an empty queue). A broken file throws AssetError naming it.
    void loadQueue(Juggler& juggler, Progress onProgress, std::uintmax_t bytesPerFrame = 1u << 20);
    // The same, all at once.
    void loadQueueNow(const Progress& onProgress = {});
    [[nodiscard]] bool isLoading() const { return loading_ != nullptr; }

    // One picture from the queued folders at once, for what shows before they have loaded (the
    // progress bar's logo); the store does not keep it. Throws AssetError when no folder has it.
    [[nodiscard]] TextureRegion loadPictureNow(std::string_view name);

    // The bitmap font NAME.fnt of `folder` with its page pictures, at once: labels need the fonts
    // before the queue has loaded. The store keeps it for getFont(); a broken or missing file throws
    // AssetError naming it.
    std::shared_ptr<const BitmapFont> loadFontNow(const std::filesystem::path& folder, std::string_view name);

    // Lookups throw AssetError with the name when there is no such asset.
    [[nodiscard]] const TextureRegion& getTexture(std::string_view name) const;
    // Animation frames: every texture whose name starts with `prefix`, sorted by name.
    [[nodiscard]] std::vector<TextureRegion> getTextures(std::string_view prefix) const;
    [[nodiscard]] const std::string& getXml(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<const BitmapFont> getFont(std::string_view name) const;
    [[nodiscard]] bool hasTexture(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> soundNames() const;

    std::shared_ptr<SoundChannel> playSound(std::string_view name, double startOffsetSeconds = 0.0,
                                            int loops = 0, double volume = 1.0);
    // Silences every channel, including effects another part of the game started.
    void stopAllSounds();
    [[nodiscard]] AssetLoader& loader() { return loader_; }

private:
    struct Item {
        enum class Kind { Atlas, Texture, Text, Sound } kind;
        std::filesystem::path file;  // the PNG of an atlas sits beside it
        std::uintmax_t bytes;
    };
    std::vector<Item> listQueue();
    void load(const Item& item);
    void loadAtlas(const std::filesystem::path& xmlFile);
    void addTexture(const std::string& name, TextureRegion region, const std::filesystem::path& file);

    AssetLoader& loader_;
    SoundPlayer& sounds_;
    std::vector<std::filesystem::path> queue_;
    std::map<std::string, TextureRegion, std::less<>> textures_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, std::shared_ptr<const BitmapFont>, std::less<>> fonts_;
    std::vector<std::string> soundNames_;
    std::shared_ptr<FrameHandler> loading_;
};

}  // namespace veltrino::engine
