// Replays a recorded session and prints the board's hash after its last beat, and a digest of the
// hashes after every beat, so that two builds of the game (another compiler, another machine) can
// be compared: replay_hash <session file>. It needs nothing but the game and the C++ library, so
// that it can be cross-built statically and run under an emulator.
#include "replay/session.h"
#include "replay/state_hash.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <session file>\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    std::stringstream text;
    text << file.rdbuf();
    const auto recorded = session::fromText(text.str());
    if (!file || !recorded || recorded->events.empty()) {
        std::fprintf(stderr, "%s: cannot read a session from %s\n", argv[0], argv[1]);
        return 1;
    }
    session::SessionPlatform platform(recorded->seed);
    Form1 form(platform);
    form.Form_Load();
    // The digest chains the beats' hashes, so that a difference at any beat shows even if the boards
    // came together again later.
    std::uint64_t beats = 0, digest = 0xCBF29CE484222325ULL;
    const auto afterBeat = [&] {
        digest = (digest ^ StateHash::of(form)) * 0x100000001B3ULL;
        ++beats;
        return true;
    };
    for (const session::Event& event : recorded->events) {
        if (!session::play(form, platform, event, afterBeat)) {
            break;
        }
    }
    std::printf("beats %llu final 0x%016llx digest 0x%016llx\n", static_cast<unsigned long long>(beats),
                static_cast<unsigned long long>(StateHash::of(form)), static_cast<unsigned long long>(digest));
    return 0;
}
