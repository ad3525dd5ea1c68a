#pragma once

#include "board/form1.h"
#include "events/game_events.h"

#include <algorithm>
#include <vector>

// The game's events for the players of them, sound and speech. The board window owns one feed and
// calls it after every sync that follows an event: every beat, and every handler it runs for a key,
// a click, a menu command or an accessibility action, message boxes' beats included. To listen:
//
//   class Sound : public EventListener {
//       void heard(const events::EventList& events, const Form1& board) override { ... }
//   };
//   window.eventFeed().add(sound);    // when it comes on: it hears only what happens from now
//   window.eventFeed().remove(sound); // when it goes off, and before it is destroyed
//
// heard() comes after every beat and every handler while the listener is added, with an empty list
// when nothing happened (a ball tone follows the board on every beat), so it can come more often
// than 64 times a second while keys are pressed. The board is the game's own: read it, never write
// it. A listener may add or remove listeners from inside heard(), itself included. With no listener
// added, the feed reads nothing and costs one test of an empty list per sync.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void heard(const events::EventList& events, const Form1& board) = 0;
};

class EventFeed {
public:
    explicit EventFeed(const Form1& board) : board_(board), reader_(board) {}

    // The first listener takes a fresh glance at the board, so that nothing that happened while no
    // one listened is named. Adding one that is already there changes nothing.
    void add(EventListener& listener);
    void remove(EventListener& listener);
    bool listened() const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [](const EventListener* l) { return l != nullptr; });
    }

    // What happened since the last call, to every listener.
    void after() {
        if (listeners_.empty()) {
            return;
        }
        tell();
    }

private:
    void tell();

    const Form1& board_;
    events::Reader reader_;
    std::vector<EventListener*> listeners_; // not owned; each removes itself before it goes
    bool telling_ = false;
};
