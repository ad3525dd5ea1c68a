#pragma once

#include "board/design.h"
#include "window/scene_slots.h"

#include <QRect>
#include <QSize>

#include <array>

class BoardSurface;
class QMainWindow;
class QWidget;

// The client area's size in pixels, from the design's twips.
QSize clientPixels();

// The board's widgets: the client area, and a widget for every windowed object on it or on its
// frame, stacked and in the tab order the design gives. Qt's parent ownership keeps them; this
// only finds them.
class BoardWidgets {
public:
    // Builds them all on the window, as its central widget.
    explicit BoardWidgets(QMainWindow& window);

    BoardSurface& surface() const { return *surface_; }
    // The same, or null while it is being built.
    QWidget* clientArea() const;
    // The widget of a windowed object, or null for any other.
    QWidget* widgetOf(SceneRef ref) const;
    // What an object lies on: its frame's widget, or the client area.
    QWidget& containerOf(Ctl control) const;
    // A widget's place in client pixels.
    QRect inClient(const QWidget& widget) const;

private:
    BoardSurface* surface_ = nullptr;
    std::array<QWidget*, WindowedSlots.count> widgets_{}; // numbered by WindowedSlots
};
