// Plays the bot on a fresh board and prints its session as text, with the final state's hash:
//   record_session <seed> <seconds> [difficulty]
#include "bot/bot.h"
#include "replay/state_hash.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <seed> <seconds> [difficulty 0-3]\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t seconds = std::strtoull(argv[2], nullptr, 10);
    // A short session that still meets most of the game: pauses, prizes, powers, a completed
    // level, and a careless spell that ends in a game over.
    bot::Options options;
    options.difficulty = argc > 3 ? std::strtoul(argv[3], nullptr, 10) % 4 : 0;
    options.pauseEverySeconds = 40;
    options.gameOverEverySeconds = 100;
    bot::Game game(seed, options);
    while (game.beats() < seconds * bot::BeatsPerSecond && !game.ended()) {
        game.beat();
    }
    const bot::Stats& s = game.stats();
    std::printf("# %llu beats; final state hash 0x%016llx\n", static_cast<unsigned long long>(game.beats()),
                static_cast<unsigned long long>(StateHash::of(game.form())));
    std::printf("# levels completed %zu, game overs %d, lives lost %d, bricks %d, prizes %d\n",
                s.completedLevels.size(), s.gameOvers, s.livesLost, s.bricksBroken, s.prizesCaught);
    std::fputs(session::toText(game.log()).c_str(), stdout);
    return 0;
}
