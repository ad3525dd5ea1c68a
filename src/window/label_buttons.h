#pragma once

#include "board/design.h"
#include "window/board_input.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

class BoardSurface;
class Form1;
class QMouseEvent;
class SceneSync;

// The painted labels that the clickables table makes buttons, such as Exit. They have no widget:
// the client area passes its mouse presses on, and the press and release run the game's handlers
// as a button's would.
class LabelButtons {
public:
    // Every handler runs within `around`: the owed beat before it, the sync after.
    LabelButtons(Form1& form, const SceneSync& scene, BoardSurface& surface, AroundHandler around);
    LabelButtons(const LabelButtons&) = delete;
    LabelButtons& operator=(const LabelButtons&) = delete;

    // The label pressed and, a moment later, released where it lies, as a mouse clicks it; for
    // the accessibility clients, whose Press has no mouse. A hidden or disabled one takes nothing.
    void press(SceneRef label);

private:
    void mousePress(const QMouseEvent& event);
    void mouseRelease(const QMouseEvent& event);
    // The shown, enabled label button whose painted text lies there.
    std::optional<SceneRef> buttonAt(QPointF at) const;

    Form1& form_;
    const SceneSync& scene_;
    BoardSurface& surface_;
    AroundHandler around_;
    std::optional<SceneRef> pressed_;
    Qt::MouseButton pressedWith_ = Qt::NoButton;
};
