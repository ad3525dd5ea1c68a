#include "window/board_focus.h"

#include "board/members.h"
#include "window/board_widgets.h"

#include <QWidget>

BoardFocus::BoardFocus(QWidget& window, const Form1& form, const BoardWidgets& widgets,
                       std::function<bool()> passOn)
    : window_(window), form_(form), widgets_(widgets), passOn_(std::move(passOn)) {}

void BoardFocus::settle() {
    keepOnAShownControl();
    applyRequest();
}

void BoardFocus::keepOnAShownControl() {
    QWidget* focused = window_.focusWidget();
    if (focused == nullptr || (focused->isVisibleTo(&window_) && focused->isEnabled())) {
        return;
    }
    // A control that was hidden or disabled passes the focus on along the tab order, or to no
    // one; otherwise keys would still reach a button the player cannot see.
    if (!passOn_()) {
        focused->clearFocus();
    }
}

void BoardFocus::applyRequest() {
    if (requested_ == nullptr) {
        return;
    }
    const PushButton* requested = requested_;
    requested_ = nullptr;
    for (const SceneRef ref : design::TabOrder) {
        const bool same = visitObject(
            ref, [&](const auto& object) { return &object == static_cast<const void*>(requested); }, form_);
        QWidget* widget = widgets_.widgetOf(ref);
        if (same && widget->isVisibleTo(&window_) && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }
}
