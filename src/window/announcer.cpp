/*
 * Turns a line of text into accessibility events, which it hands to the caller's Sender rather
 * than sending them itself. On Qt 6.8 and later, say() makes one announcement event from the
 * board's interface and keeps nothing. On older versions it first settles the previous note, then
 * reuses or creates a Note, fills it and reports it as shown. There settle() marks that note
 * hidden and reports that too, so at most one note shows at a time.
 */
#include "window/announcer.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// A line of speech, with the notification role: Orca reads its name when it shows.
class Note : public QAccessibleInterface {
public:
    explicit Note(QWidget& board) : board_(&board) {}

    bool isValid() const override { return board_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? line_ : QString(); }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        // Over the board, where a player would look for the news.
        return board_ && showing_ ? QRect(board_->mapToGlobal(QPoint()), board_->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !showing_;
        state.offscreen = !showing_;
        return state;
    }

    void show(const QString& line) {
        line_ = line;
        showing_ = true;
    }
    // Leaves line_ in place, so text() still answers for a hidden note until its slot is used
    // again.
    void hide() { showing_ = false; }

private:
    // Becomes null when the board is destroyed, which the methods above check because the registry
    // can still hold the note.
    QPointer<QWidget> board_;
    QString line_;
    bool showing_ = false;
};

} // namespace

Announcer::Announcer(QWidget& board) : board_(board) {}

Announcer::~Announcer() {
    for (QAccessibleInterface* note : notes_) {
        if (note != nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(note));
        }
    }
}

void Announcer::say(const QString& line, const Sender& send) {
    // An empty line returns before settle(), so a note already showing stays up.
    if (line.isEmpty()) {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&board_);
    if (board != nullptr) {
        QAccessibleAnnouncementEvent spoken(board, line);
        send(&spoken);
    }
#else
    settle(send);
    QAccessibleInterface*& slot = notes_[next_];
    // With four turns, next_ runs 0, 1, 2, 3, 0: the fifth line overwrites the first note.
    next_ = (next_ + 1) % Turns;
    if (slot == nullptr) {
        // The registry owns it from here on; the destructor lets it go.
        slot = new Note(board_);
        QAccessible::registerAccessibleInterface(slot);
    }
    static_cast<Note*>(slot)->show(line);
    shown_ = slot;
    QAccessibleEvent shown(slot, QAccessible::ObjectShow);
    send(&shown);
#endif
}

void Announcer::settle(const Sender& send) {
    if (shown_ == nullptr) {
        return;
    }
    static_cast<Note*>(shown_)->hide();
    QAccessibleEvent hidden(shown_, QAccessible::ObjectHide);
    // Cleared after the event has taken the pointer but before sending, so a receiver that calls
    // shown() finds null.
    shown_ = nullptr;
    send(&hidden);
}

QAccessibleInterface* Announcer::shown() const {
    return shown_;
}
