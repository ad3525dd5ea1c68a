#pragma once

#include <QString>

#include <array>
#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QWidget;

// Speaks a line to the screen reader without moving the focus. From Qt 6.8 on, an announcement
// event from the board does it. Before, Orca speaks a notification the moment it shows, so each
// line is a notification that shows once, beside the board's other children, and hides again at
// the next line or the next call to settle(). A few of them take turns, so that a reader that
// asks for the text of one a little late still hears the line it was shown for.
class Announcer {
public:
    using Sender = std::function<void(QAccessibleEvent*)>;

    explicit Announcer(QWidget& board);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void say(const QString& line, const Sender& send);
    // Hides the line last shown; the next say() may show another.
    void settle(const Sender& send);

    // The notification shown now, or null: a child of the board while it shows.
    QAccessibleInterface* shown() const;

private:
    static constexpr std::size_t Turns = 4;
    QWidget& board_;
    std::array<QAccessibleInterface*, Turns> notes_{};
    std::size_t next_ = 0;
    QAccessibleInterface* shown_ = nullptr;
};
