/*
 * Builds a menu from the design::MenuCommands table and keeps it in step with the form. Index k
 * means the same item in the table and in actions_. The actions are made blank, so a sync with
 * `all` set has to follow construction to give them text, shortcuts and state.
 */
#include "window/board_menu.h"

#include "window/board_input.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

BoardMenu::BoardMenu(QMainWindow& window, Form1& form, const AroundHandler& around) {
    file_ = window.menuBar()->addMenu(QString::fromStdString(form.Vbf.Caption));
    for (std::size_t k = 0; k < design::MenuCommands.size(); ++k) {
        QAction* action = file_->addAction(QString());
        actions_[k] = action;
        if (const auto click = design::MenuCommands[k].click) {
            QObject::connect(action, &QAction::triggered, &window,
                             [&form, around, click = *click] { around([&] { runHandler(form, click); }); });
        }
    }
}

// Without `all`, an item equal to its copy in `shown` is left alone; with it, everything is
// applied whatever the copy says.
void BoardMenu::sync(const Form1& now, Form1& shown, bool all) {
    if (all || now.Vbf != shown.Vbf) {
        file_->setTitle(QString::fromStdString(now.Vbf.Caption));
        // The menu bar shows a menu through its action, so hiding the title goes through
        // menuAction().
        file_->menuAction()->setVisible(now.Vbf.Visible);
        file_->setEnabled(now.Vbf.Enabled);
        shown.Vbf = now.Vbf;
    }
    for (std::size_t k = 0; k < design::MenuCommands.size(); ++k) {
        const MenuItem& item = now.*design::MenuCommands[k].item;
        MenuItem& was = shown.*design::MenuCommands[k].item;
        if (!all && item == was) {
            continue;
        }
        QAction* action = actions_[k];
        action->setText(QString::fromStdString(item.Caption));
        action->setShortcut(QKeySequence(QString::fromStdString(item.Shortcut), QKeySequence::PortableText));
        action->setVisible(item.Visible);
        action->setEnabled(item.Enabled);
        was = item;
    }
}
