// Writes the machine's sound samples as WAV files into the folder given on the command line.
#include "sound_synth.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: synth_sounds OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const std::string &name : qf::synth::soundNames()) {
        const std::filesystem::path path = folder / (name + ".wav");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << qf::synth::wavFile(qf::synth::synthesize(name));
        if (!file.flush()) {
            std::cerr << "synth_sounds: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
