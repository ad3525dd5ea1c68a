/*
 * Turns lists of game events into spoken lines, which go through the announcer to `send_`.
 */
#include "window/board_speech.h"

#include "window/board_window.h"
#include "window/spoken_events.h"

BoardSpeech::BoardSpeech(BoardWindow& window, Sender send)
    : window_(window), send_(std::move(send)), announcer_(*window.clientArea()) {
    // The observer hears only of later changes, so the present state is applied by hand.
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

BoardSpeech::~BoardSpeech() {
    QAccessible::removeActivationObserver(this);
    window_.eventFeed().remove(*this);
}

void BoardSpeech::accessibilityActiveChanged(bool active) {
    if (active) {
        window_.eventFeed().add(*this);
    } else {
        window_.eventFeed().remove(*this);
    }
}

// A new line restarts the count: the next 63 calls without a line leave it shown, and the 64th
// settles it.
void BoardSpeech::heard(const events::EventList& events, const Form1& board) {
    const std::string line = spoken_events::lineFor(events, board);
    if (!line.empty()) {
        announcer_.say(QString::fromStdString(line), send_);
        callsSinceSaid_ = 0;
    } else if (announcer_.shown() != nullptr && ++callsSinceSaid_ >= ShownCalls) {
        announcer_.settle(send_);
    }
}
