#pragma once

#include <functional>

class BoardWidgets;
class Form1;
class PushButton;
class QWidget;

// Where the keyboard focus goes after a sync: never on a hidden or disabled control, and on the
// button the game asked for once its panel shows.
class BoardFocus {
public:
    // passOn moves the focus to the next control of the window's tab chain, and says whether one
    // took it (QWidget::focusNextPrevChild, which only the window itself may call).
    BoardFocus(QWidget& window, const Form1& form, const BoardWidgets& widgets, std::function<bool()> passOn);

    // The game's focus request; it takes effect at the next settle.
    void request(const PushButton& button) { requested_ = &button; }
    // At the end of a sync, with the widgets already the scene's.
    void settle();

private:
    void keepOnAShownControl();
    void applyRequest();

    QWidget& window_;
    const Form1& form_;
    const BoardWidgets& widgets_;
    std::function<bool()> passOn_;
    const PushButton* requested_ = nullptr;
};
