#pragma once

#include "window/announcer.h"
#include "window/event_feed.h"

#include <QAccessible>

class BoardWindow;

// Says what happens in the game to a screen reader, as it happens (see window/spoken_events.h).
// It listens to the window's event feed only while accessibility is active, so that the events
// are not even read while no screen reader listens.
class BoardSpeech : public EventListener, public QAccessible::ActivationObserver {
public:
    using Sender = Announcer::Sender;

    // send is where the events go: the toolkit's bridge, or a test's.
    explicit BoardSpeech(BoardWindow& window, Sender send = &QAccessible::updateAccessibility);
    ~BoardSpeech() override;
    BoardSpeech(const BoardSpeech&) = delete;
    BoardSpeech& operator=(const BoardSpeech&) = delete;

    void heard(const events::EventList& events, const Form1& board) override;
    void accessibilityActiveChanged(bool active) override;

    const Announcer& announcer() const { return announcer_; }

private:
    // About a second of beats: a line stays shown that long, for a reader that looks late.
    static constexpr int ShownCalls = 64;

    BoardWindow& window_;
    Sender send_;
    Announcer announcer_;
    int callsSinceSaid_ = 0;
};
