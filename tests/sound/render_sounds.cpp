// Writes every sound to a WAV file, as the bank holds it, and the first half minute of a game the
// ear bot plays with the ball tone on, as the mixer renders it, for listening and for sox:
// render_sounds <directory>.

#include "ear_bot.h"
#include "sound/synth.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, sound::CueCount> Names{
    "launch",       "paddle_bounce",  "wall_bounce", "edge_bounce", "brick_broken", "prize_shown",
    "prize_caught", "prize_lost",     "power_on",    "power_out",   "bomb",         "life_lost",
    "game_over",    "level_complete", "new_level",   "paused",      "resumed",      "end_of_game"};

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) {
        out.put(static_cast<char>((value >> (8 * b)) & 0xFF));
    }
}

// 32-bit float, so that sox reads exactly what the mixer makes.
void writeWav(const std::string& path, const std::vector<float>& samples, std::uint32_t channels) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 3, 2); // IEEE float
    put(out, channels, 2);
    put(out, sound::SampleRate, 4);
    put(out, sound::SampleRate * 4 * channels, 4);
    put(out, 4 * channels, 2);
    put(out, 32, 2);
    out.write("data", 4);
    put(out, dataBytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_sounds <directory>\n");
        return 2;
    }
    const sound::Bank bank;
    for (std::size_t k = 0; k < sound::CueCount; ++k) {
        const std::string path = std::string(argv[1]) + "/" + std::string(Names[k]) + ".wav";
        writeWav(path, bank.clip(static_cast<events::Kind>(k)).decoded(), 1);
    }
    earbot::Game game(1);
    std::vector<float> played;
    while (game.result().beats < 30 * 64 && !game.over()) {
        game.beat();
        played.insert(played.end(), game.lastBeat().begin(), game.lastBeat().end());
    }
    writeWav(std::string(argv[1]) + "/game.wav", played, 2);
    return 0;
}
