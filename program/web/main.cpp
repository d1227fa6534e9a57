// The veltrino program in the browser: the settings from the page's query (the page passes them as
// arguments), the game on the page's canvas, one step of its loop per animation frame. The page
// (index.html) hands in the back key and the text of its hidden input, and takes the keyboard's
// focus and the end of the game from here.
#include "app/core/GameScriptTarget.h"
#include "app/core/Settings.h"
#include "engine/core/StageViewport.h"
#include "engine/platform/TextInputListener.h"
#include "engine/sdl/PixelImage.h"
#include "engine/widgets/KeyboardFocus.h"
#include "program/GameRun.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace veltrino;

// Where the page's data file puts the assets.
constexpr const char* kAssetDir = "/assets";

program::GameRun* game = nullptr;

// The game as a test driving the page reaches it: the screen shown and where named objects are, as
// a play script sees them (the page turns stage points into its own; touches and keys come in
// through the browser itself).
class PageProbe final : public app::GameScriptTarget {
public:
    explicit PageProbe(program::Program& program)
        : GameScriptTarget(program.game(), program.services().device.keyboard), program_(program) {}

    void saveScreenshot(const std::filesystem::path& file) override {
        sdl::savePng(program_.loop().screenshot(), file);
    }
    void quit() override { program_.loop().quit(); }

private:
    void backKeyNotTaken() override { program_.loop().quit(); }

    program::Program& program_;
};
std::optional<PageProbe> probe;

// A text for the page, in the program's heap: the page frees it.
char* forPage(const std::string& text) {
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// NOLINTBEGIN: the page's side, in its own language
EM_JS(void, pageTextFocus, (int focused), { Module.veltrinoTextFocus(!!focused); });
EM_JS(void, pageGameEnded, (const char* reason), { Module.veltrinoEnded(UTF8ToString(reason)); });
EM_JS(void, pageFirstScreen, (), { Module.veltrinoFirstScreen(); });
// NOLINTEND

// The sounds are not needed for the first screen: the page fetches them once it shows, and they are
// read here one a frame as they come, so no frame stalls on all of them. Until the last is in, a
// sound not read yet plays nothing.
bool firstScreenTold = false;
std::vector<std::filesystem::path> soundsToRead;  // the next one last

void readNextSound() {
    const std::filesystem::path file = std::move(soundsToRead.back());
    soundsToRead.pop_back();
    auto& sounds = game->program().sounds();
    sounds.loadWav(file.stem().string(), file);
    if (soundsToRead.empty()) sounds.setSoundsArriving(false);
}

void stop(const std::string& reason) {
    emscripten_cancel_main_loop();
    pageGameEnded(reason.c_str());
}

void step(void* /*unused*/) {
    try {
        game->program().loop().step();
        if (!game->program().loop().running()) {
            stop("");
            return;
        }
        if (!firstScreenTold && !probe->currentScreen().empty()) {
            firstScreenTold = true;
            pageFirstScreen();
        }
        if (!soundsToRead.empty()) readNextSound();
    } catch (const std::exception& error) {
        std::cerr << "veltrino: " << error.what() << '\n';
        stop(error.what());
    }
}

void pushKey(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    SDL_PushEvent(&event);
}

}  // namespace

// Called by the page: the browser's back within the game's screens, and the hidden input's edits.
extern "C" {

EMSCRIPTEN_KEEPALIVE void veltrino_back() { pushKey(SDLK_AC_BACK); }

EMSCRIPTEN_KEEPALIVE void veltrino_backspace() { pushKey(SDLK_BACKSPACE); }

EMSCRIPTEN_KEEPALIVE void veltrino_enter() { pushKey(SDLK_RETURN); }

// The page has put the sounds in their folder.
EMSCRIPTEN_KEEPALIVE void veltrino_sounds_arrived() {
    const std::filesystem::path folder = std::filesystem::path(kAssetDir) / "audio";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".ogg" || extension == ".wav"))
            soundsToRead.push_back(entry.path());
    }
    std::sort(soundsToRead.rbegin(), soundsToRead.rend());
}

EMSCRIPTEN_KEEPALIVE char* veltrino_probe_screen() { return forPage(probe ? probe->currentScreen() : ""); }

// {"x", "y", "width", "height" (stage units), "text"}, or "" when nothing of that name is shown.
EMSCRIPTEN_KEEPALIVE char* veltrino_probe_find(const char* name) {
    const auto shown = probe ? probe->shownObject(name) : std::nullopt;
    if (!shown) return forPage("");
    nlohmann::json box{{"x", shown->box.x},
                       {"y", shown->box.y},
                       {"width", shown->box.width},
                       {"height", shown->box.height},
                       {"text", nullptr}};
    if (shown->text) box["text"] = *shown->text;
    return forPage(box.dump());
}

// Where the stage lies on the canvas: {"x", "y"} of its corner and its "scaleX" and "scaleY", in
// canvas pixels per stage unit (the stage fills the fitted design box, so the two differ).
EMSCRIPTEN_KEEPALIVE char* veltrino_probe_viewport() {
    if (game == nullptr) return forPage("");
    auto& window = game->program().loop().window();
    const engine::StageViewport viewport =
        engine::fitStage(static_cast<float>(window.width()), static_cast<float>(window.height()));
    const nlohmann::json place{
        {"x", viewport.boxX}, {"y", viewport.boxY}, {"scaleX", viewport.scaleX}, {"scaleY", viewport.scaleY}};
    return forPage(place.dump());
}

EMSCRIPTEN_KEEPALIVE void veltrino_type(const char* utf8) {
    // An event holds a short text: cut it at character boundaries.
    std::string_view rest(utf8);
    constexpr std::size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    while (!rest.empty()) {
        std::size_t cut = std::min(rest.size(), room);
        while (cut < rest.size() && (static_cast<unsigned char>(rest[cut]) & 0xC0U) == 0x80U) --cut;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, rest.data(), cut);
        SDL_PushEvent(&event);
        rest.remove_prefix(cut);
    }
}
}

int main(int argc, char** argv) {
    const app::CommandLine commandLine = app::parseCommandLine({argv, argv + argc});
    if (!commandLine.settings) return commandLine.exitCode;
    try {
        // Lives as long as the page: the browser's event loop keeps calling into it after main().
        game = new program::GameRun(*commandLine.settings, kAssetDir,
                                    program::Program::Surface{true, static_cast<int>(engine::kDesignWidth),
                                                              static_cast<int>(engine::kDesignHeight)},
                                    app::Veltrino::Sounds::Later);
        probe.emplace(game->program());
        game->program().services().device.keyboard.changed().connect(
            [](engine::TextInputListener* focused) { pageTextFocus(focused != nullptr ? 1 : 0); });
    } catch (const std::exception& error) {
        std::cerr << "veltrino: " << error.what() << '\n';
        pageGameEnded(error.what());
        return 1;
    }
    emscripten_set_main_loop_arg(&step, nullptr, 0, 0);
    return 0;
}
