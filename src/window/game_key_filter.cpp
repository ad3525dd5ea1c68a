#include "window/game_key_filter.h"

#include "board/form1.h"
#include "board/rules.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <array>

namespace keys {

namespace {

struct KeyCode {
    int qt;
    std::int16_t vk;
};

// The keys whose Qt code is not already their virtual-key code.
constexpr std::array<KeyCode, 38> SpecialKeys{{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},       {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},       {Qt::Key_Control, KeyCtrl}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},       {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},         {Qt::Key_Home, 36},         {Qt::Key_Left, KeyLeft},
    {Qt::Key_Up, 38},       {Qt::Key_Right, KeyRight}, {Qt::Key_Down, 40},         {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},         {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145}, {Qt::Key_F1, KeyF1},        {Qt::Key_F2, KeyF2},
    {Qt::Key_F3, KeyF3},    {Qt::Key_F4, KeyF4},       {Qt::Key_F5, KeyF5},        {Qt::Key_F6, 117},
    {Qt::Key_F7, 118},      {Qt::Key_F8, 119},         {Qt::Key_F9, 120},          {Qt::Key_F10, 121},
    {Qt::Key_F11, 122},     {Qt::Key_F12, 123},
}};

constexpr std::int16_t VkNumpad0 = 96;
constexpr int FirstSpecialQtKey = 0x01000000; // Qt's codes for keys that are not characters

} // namespace

std::int16_t virtualKey(int qtKey, bool keypad) {
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<std::int16_t>(VkNumpad0 + (qtKey - Qt::Key_0));
    }
    for (const auto& k : SpecialKeys) {
        if (k.qt == qtKey) {
            return k.vk;
        }
    }
    // Letters, digits and Space share their codes; other characters keep theirs, cut to 16 bits.
    if (qtKey < FirstSpecialQtKey) {
        return static_cast<std::int16_t>(qtKey & 0xFFFF);
    }
    return 0;
}

std::int16_t shiftSet(int qtKey, bool shift, bool ctrl, bool alt, bool press) {
    const auto own = [&](int key, bool held) { return qtKey == key ? press : held; };
    return static_cast<std::int16_t>((own(Qt::Key_Shift, shift) ? ShiftBit : 0) |
                                     (own(Qt::Key_Control, ctrl) ? CtrlBit : 0) |
                                     (own(Qt::Key_Alt, alt) ? AltBit : 0));
}

} // namespace keys

GameKeyFilter::GameKeyFilter(QWidget& window, Form1& form, AroundHandler around)
    : window_(window), form_(form), around_(std::move(around)) {
    qApp->installEventFilter(this);
}

bool GameKeyFilter::isFirstReceiver(const QObject* watched) const {
    // A key goes first to the window's focus widget, or to the window when none has the focus,
    // and then to each parent in turn; the filter sees it at every step but acts only on the first.
    const QWidget* first = window_.focusWidget();
    return watched == (first != nullptr ? first : &window_);
}

bool GameKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // While a message box or a menu holds the keyboard the form hears nothing.
        if (isFirstReceiver(watched) && QApplication::activeModalWidget() == nullptr &&
            QApplication::activePopupWidget() == nullptr) {
            deliver(*static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && widget != nullptr &&
            widget->window() == &window_) {
            releaseHeldKeys();
        }
        break;
    }
    case QEvent::WindowDeactivate:
        if (watched == &window_) {
            releaseHeldKeys();
        }
        break;
    default:
        break;
    }
    return false;
}

void GameKeyFilter::deliver(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    // X11 sends a release before every repeated press; a held key only repeats its key-down.
    if (!press && key.isAutoRepeat()) {
        return;
    }
    const Qt::KeyboardModifiers mods = key.modifiers();
    const std::int16_t code = keys::virtualKey(key.key(), mods.testFlag(Qt::KeypadModifier));
    const std::int16_t shift =
        keys::shiftSet(key.key(), mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier),
                       mods.testFlag(Qt::AltModifier), press);
    const auto found = std::find(held_.begin(), held_.end(), code);
    around_([&] {
        if (press) {
            if (found == held_.end()) {
                held_.push_back(code);
            }
            form_.Form_KeyDown(code, shift);
        } else {
            if (found != held_.end()) {
                held_.erase(found);
            }
            form_.Form_KeyUp(code, shift);
        }
    });
    if (press && !key.isAutoRepeat()) {
        const QKeySequence pressed(key.keyCombination());
        for (QAction* action : shared_) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                action->trigger();
            }
        }
    }
}

void GameKeyFilter::releaseHeldKeys() {
    if (held_.empty()) {
        return;
    }
    const std::int16_t last = held_.back();
    held_.clear();
    around_([&] { form_.Form_KeyUp(last, 0); });
}
