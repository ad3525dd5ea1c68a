#pragma once

#include "board/form1.h"
#include "board/tick_writes.h"
#include "window/scene_art.h"
#include "window/scene_slots.h"

#include <QRegion>

#include <array>

class BoardMenu;
class BoardWidgets;
class QWidget;

// Brings the window to the scene, in that one direction: the window's title, the menu, every
// windowed object's widget, and the repaint of every windowless object that changed. It keeps the
// scene as last shown, the copy each sync compares with and the painting and the clients read.
class SceneSync {
public:
    SceneSync(QWidget& window, const Form1& form, const BoardWidgets& widgets, BoardMenu& menu);

    // Applies what changed since the last sync, or everything.
    void sync(bool all);
    // After a beat, when nothing else has changed the scene since the last sync: compares only the
    // properties the beat's ticks may have written, and applies the objects that changed.
    void syncAfterBeat(const tick_writes::Table& writes);

    // The scene as the widgets and the painting show it, as of the last sync.
    const Form1& shown() const { return shown_; }
    // A label's laid-out text, for the shown label.
    const art::LabelArt& textOf(Ctl label, std::size_t index) const {
        return labelArt_[LabelSlots.first[static_cast<std::size_t>(label)] + index];
    }
    // The painted text of a shown label, in its container's pixels; empty for any other object.
    QRectF labelTextRect(SceneRef label) const;
    // What the last sync asked to repaint, in client pixels; empty when nothing changed.
    const QRegion& lastRepaint() const { return lastRepaint_; }

private:
    // Compares the objects and properties that `writes` lists, or every one when it is null.
    void syncObjects(const tick_writes::Table* writes, bool all);
    template <class T> void syncWindowed(QWidget& widget, SceneRef ref, const T& now, T& was, bool all);
    template <class T>
    void syncWindowless(QWidget& container, const T& now, T& was, bool all, art::LabelArt* text);

    QWidget& window_;
    const Form1& form_;
    const BoardWidgets& widgets_;
    BoardMenu& menu_;
    Form1 shown_;
    art::Fonts fonts_;
    std::array<art::LabelArt, LabelSlots.count> labelArt_; // numbered by LabelSlots
    QRegion lastRepaint_;
};
