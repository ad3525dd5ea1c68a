/*
 * Builds the client area and its widgets in one pass over the scene table, then stacks them and
 * links the tab order. Each widget is stored in a flat array at its control's first slot plus its
 * element index, and the lookups read the same numbering back.
 */
#include "window/board_widgets.h"

#include "window/board_accessible.h"
#include "window/scene_art.h"
#include "window/scene_widgets.h"

#include <QMainWindow>

QSize clientPixels() {
    return art::widgetRect(0, 0, design::ClientWidth, design::ClientHeight).size();
}

BoardWidgets::BoardWidgets(QMainWindow& window) {
    // Before the first widget: a client may already be listening as the widgets are made.
    board_accessible::install();
    // Made before the loop because containerOf() falls back to it for a control that has no frame.
    surface_ = new BoardSurface(&window);
    surface_->setFixedSize(clientPixels());
    board_accessible::nameClientArea(*surface_);
    window.setCentralWidget(surface_);

    // A frame comes before the objects it holds in the scene table, so its widget is there for them.
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        for (std::size_t i = 0; i < scene::elementCount(entry.control); ++i) {
            QWidget* widget = nullptr;
            if constexpr (std::is_same_v<T, Frame>) {
                widget = new FrameWidget(&containerOf(entry.control));
                widget->setFocusPolicy(Qt::NoFocus);
            } else if constexpr (std::is_same_v<T, PictureBox>) {
                widget = new PaddleWidget(&containerOf(entry.control));
            } else if constexpr (std::is_same_v<T, PushButton>) {
                widget = new SceneButton(&containerOf(entry.control));
                // NoFocus keeps a click from taking the keyboard focus. The tab order loop below
                // runs later and sets StrongFocus on whatever it lists, so it has the last word.
                if (entry.control == Ctl::Obj) {
                    widget->setFocusPolicy(Qt::NoFocus);
                }
            } else if constexpr (std::is_same_v<T, OptionButton>) {
                widget = new OptionWidget(&containerOf(entry.control));
            }
            // Types without a branch above leave this null and get no slot.
            if (widget != nullptr) {
                // With a first slot of 5, element 2 lands in slot 7. at() throws if the numbering
                // runs past the array.
                widgets_.at(WindowedSlots.first[static_cast<std::size_t>(entry.control)] + i) = widget;
            }
        }
    });

    // The design's stacking, front first: raising from the back leaves the front on top.
    for (auto it = design::WindowedStack.rbegin(); it != design::WindowedStack.rend(); ++it) {
        widgetOf(*it)->raise();
    }
    QWidget* previous = nullptr;
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. Every entry must be a windowed
    // object, since the widget is used without a null check.
    for (const SceneRef ref : design::TabOrder) {
        QWidget* next = widgetOf(ref);
        next->setFocusPolicy(Qt::StrongFocus);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    }
}

QWidget* BoardWidgets::clientArea() const {
    return surface_;
}

// The index is checked against the control's own element count: with three elements, index 3 gives
// null instead of the next control's widget.
QWidget* BoardWidgets::widgetOf(SceneRef ref) const {
    const auto c = static_cast<std::size_t>(ref.control);
    if (c >= WindowedSlots.first.size() || WindowedSlots.first[c] == scene::NoSlot ||
        ref.index >= scene::elementCount(ref.control)) {
        return nullptr;
    }
    return widgets_[WindowedSlots.first[c] + ref.index];
}

// The frame's element 0 stands for the container, and its widget must already be stored when this
// is called.
QWidget& BoardWidgets::containerOf(Ctl control) const {
    const auto frame = design::containerOf(control);
    return frame ? *widgets_[WindowedSlots.first[static_cast<std::size_t>(*frame)]] : *surface_;
}

QRect BoardWidgets::inClient(const QWidget& widget) const {
    return {widget.mapTo(surface_, QPoint()), widget.size()};
}
