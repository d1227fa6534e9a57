// veltrino-synth --out DIR
// Synthesises every sound of the game into DIR/NAME.wav.
#include <filesystem>
#include <iostream>

#include "tools/common/Arguments.h"
#include "tools/common/ToolMain.h"
#include "tools/synth/SoundBank.h"
#include "tools/synth/WavFile.h"

namespace fs = std::filesystem;
using namespace veltrino::tools;

// The output argument is read before any rendering, and the whole bank is built in memory before
// the directory is created. A failed write throws out of the loop: files already written stay,
// later ones are not attempted. Existing files of the same name are replaced.
int main(int argc, char** argv) {
    return runTool("veltrino-synth", argc, argv, [](const std::vector<std::string>& raw) {
        const Arguments args(raw, {"out"});
        const fs::path outDir = args.required("out");
        std::cout << "synth: rendering sounds\n";
        const std::vector<NamedSound> bank = buildSoundBank();
        fs::create_directories(outDir);
        for (std::size_t i = 0; i < bank.size(); ++i) {
            writeWav(outDir / (bank[i].name + ".wav"), bank[i].sound);
            std::cout << "synth: [" << i + 1 << "/" << bank.size() << "] " << bank[i].name << ".wav\n";
        }
    });
}
