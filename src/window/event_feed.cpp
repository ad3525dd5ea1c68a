#include "window/event_feed.h"

#include <algorithm>

void EventFeed::add(EventListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) {
        return;
    }
    if (!listened()) {
        reader_.reset(board_);
    }
    listeners_.push_back(&listener);
}

void EventFeed::remove(EventListener& listener) {
    const auto at = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (at == listeners_.end()) {
        return;
    }
    // A listener may go from inside heard() (a device that went away): its place is emptied, and
    // the list closed up once every listener has heard.
    if (telling_) {
        *at = nullptr;
        return;
    }
    listeners_.erase(at);
}

void EventFeed::tell() {
    const events::EventList events = reader_.read(board_);
    telling_ = true;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i] != nullptr) {
            listeners_[i]->heard(events, board_);
        }
    }
    telling_ = false;
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}
