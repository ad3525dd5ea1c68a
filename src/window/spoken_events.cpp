/*
 * Turns a batch of game events into a single line of text. lineFor walks the events in order and
 * joins the words that wordsFor finds for them. Those words are fixed phrases, some filled out
 * with the event's index, a power's name from the powers table, or a panel caption read from the
 * board.
 */
#include "window/spoken_events.h"

#include "board/powers.h"

#include <string_view>

namespace spoken_events {

namespace {

// Cuts blanks only, not tabs. Empty or all-blank text returns early, because substr would throw on
// npos.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A power by its name, without the key its label adds in brackets.
std::string powerName(std::int16_t k) {
    // An index outside the table throws here; a negative one becomes a huge size_t first.
    const std::string_view caption = powers::Table.at(static_cast<std::size_t>(k)).caption;
    // Without a bracket, find gives npos and the whole caption stays.
    return trimmed(caption.substr(0, caption.find('(')));
}

// Appended to a string rather than prefixed: GCC 12 at -O3 warns falsely on "F" + a temporary.
std::string keyOf(std::int16_t k) {
    std::string key = "F";
    // Powers count from 0 and keys from 1: index 3 gives F4.
    key += std::to_string(k + 1);
    return key;
}

std::string wordsFor(const events::Event& event, const Form1& board) {
    using events::Kind;
    switch (event.kind) {
    case Kind::LifeLost:
        if (event.index == 0) {
            return "Life lost, none left.";
        }
        return "Life lost, " + std::to_string(event.index) +
               (event.index == 1 ? " life left." : " lives left.");
    case Kind::GameOver:
        return trimmed(board.G_over_fm.Caption);
    case Kind::LevelComplete:
        return trimmed(board.Complete_fm.Caption) + " Level " + std::to_string(event.index) + " complete.";
    case Kind::NewLevel:
        return "Level " + std::to_string(event.index) + ".";
    case Kind::PrizeCaught:
        return powerName(event.index) + " caught: " + keyOf(event.index) + ".";
    case Kind::PowerOut:
        return powerName(event.index) + " ran out.";
    case Kind::Paused:
        return "Paused.";
    case Kind::Resumed:
        return "Resumed.";
    case Kind::EndOfGame:
        return "End of game.";
    default:
        return {};
    }
}

} // namespace

std::string lineFor(const events::EventList& happened, const Form1& board) {
    std::string line;
    for (const events::Event& event : happened) {
        const std::string words = wordsFor(event, board);
        if (words.empty()) {
            continue;
        }
        // The blank waits for earlier words, so unsaid events leave no gap.
        if (!line.empty()) {
            line += ' ';
        }
        line += words;
    }
    return line;
}

} // namespace spoken_events
