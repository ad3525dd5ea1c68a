#include "window/options_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

OptionsMenu::OptionsMenu(QMenuBar& bar)
    : menu_(bar.addMenu(QStringLiteral("Options"))), sound_(menu_->addAction(QStringLiteral("Sound"))),
      ballTone_(menu_->addAction(QStringLiteral("Ball Tone"))) {
    sound_->setCheckable(true);
    sound_->setChecked(true);
    // M is a key the game hears as well: shown here, and acted on by the game's key filter once
    // the game has had it. As a shortcut of the window, Qt would take the key from the game.
    sound_->setShortcut(QKeySequence(Qt::Key_M));
    sound_->setShortcutContext(Qt::WidgetShortcut);
    ballTone_->setCheckable(true);
    ballTone_->setChecked(QAccessible::isActive());
    connect(ballTone_, &QAction::triggered, this, [this] { toneChosen_ = true; });
    QAccessible::installActivationObserver(this);
}

OptionsMenu::~OptionsMenu() {
    QAccessible::removeActivationObserver(this);
}

void OptionsMenu::accessibilityActiveChanged(bool active) {
    if (!toneChosen_) {
        ballTone_->setChecked(active);
    }
}
