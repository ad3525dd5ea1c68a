#pragma once

#include <QAccessible>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

// The Options menu, beside File: Sound (M) and Ball Tone, both checkable. Nothing is saved, so a
// game starts with Sound on (off with --mute) and Ball Tone on only while a screen reader runs.
// Ball Tone follows the screen reader as it starts and stops until the player chooses it.
class OptionsMenu : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit OptionsMenu(QMenuBar& bar);
    ~OptionsMenu() override;
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // Their toggled signals tell the sound; M toggles Sound through GameKeyFilter::alsoTriggers,
    // after the game has heard the key.
    QAction& sound() const { return *sound_; }
    QAction& ballTone() const { return *ballTone_; }
    QMenu& menu() const { return *menu_; }

private:
    void accessibilityActiveChanged(bool active) override;

    QMenu* menu_;
    QAction* sound_;
    QAction* ballTone_;
    bool toneChosen_ = false; // the player chose Ball Tone: the screen reader no longer decides it
};
