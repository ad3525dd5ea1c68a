#pragma once

#include "board/clickables.h"
#include "board/design.h"
#include "board/form1.h"
#include "board/members.h"
#include "window/game_key_filter.h"
#include "window/scene_art.h"

#include <QMainWindow>
#include <QMargins>
#include <QRegion>

#include <array>
#include <type_traits>

class BoardSurface;
class FrameWidget;
class OptionWidget;
class PaddleWidget;
class SceneButton;
class QAction;
class QMenu;

// The kinds of scene object that are widgets of their own, and the labels, whose laid-out text the
// window keeps; each numbered from the scene table.
struct WindowedKinds {
    template <class T>
    static constexpr bool of = std::is_same_v<T, PictureBox> || std::is_same_v<T, PushButton> ||
                               std::is_same_v<T, OptionButton> || std::is_same_v<T, Frame>;
};
struct LabelKinds {
    template <class T> static constexpr bool of = std::is_same_v<T, Label>;
};
inline constexpr scene::Slots WindowedSlots = scene::slotsOf<WindowedKinds>();
inline constexpr scene::Slots LabelSlots = scene::slotsOf<LabelKinds>();

// The board window. It draws the game's scene and hands the player's input to the game's
// handlers; after every event it brings the widgets to the scene, in that one direction.
class BoardWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr float ClientWidthTwips = 13110;
    static constexpr float ClientHeightTwips = 7350;

    // Runs the form's Load, builds a widget for every windowed object and syncs; the close box
    // ends the program through the platform.
    BoardWindow(Form1& form, Platform& platform);

    void beat(); // one beat of the game's timers, then the sync
    void sync(); // applies what changed in the scene since the last sync
    // The game's focus request; it takes effect at the end of the next sync, once the button's
    // panel is shown.
    void focusButton(const PushButton& button);
    // The Exit label pressed and, a moment later, released where it lies, as a mouse clicks it;
    // for the accessibility clients, whose Press has no mouse.
    void pressExitLabel();

    // For tests and benchmarks: the widget of a windowed object, the client area, the painted
    // text of a windowless label (in its container's pixels), and what the last sync asked to
    // repaint (in client pixels; empty when nothing changed).
    QWidget* widgetOf(SceneRef ref) const;
    QWidget* clientArea() const;
    QRectF labelTextRect(SceneRef label) const;
    const QRegion& lastRepaint() const { return lastRepaint_; }
    // The scene as the widgets and the painting show it, as of the last sync.
    const Form1& shownScene() const { return shown_; }

    // Where a client area goes so that the whole window, frame and all, is centred on the screen.
    static QRect centredClient(QSize client, QMargins frame, const QRect& screen);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void centre();
    void build();
    void buildMenu();
    void wireInput();
    void syncAll(bool all);
    // The changed object's widget or repaint area; both compare each property with the drawn copy.
    template <class T> void syncWindowed(QWidget& widget, const T& now, T& was, bool all);
    template <class T>
    void syncWindowless(QWidget& container, const T& now, T& was, bool all, art::LabelArt* text);
    void syncMenu(bool all);
    void keepFocusOnAShownControl();
    void applyFocusRequest();
    void paintClient(QPainter& painter, const QRect& exposed) const;
    void paintInside(QPainter& painter, Ctl frame, const QRect& exposed) const;
    void paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const;
    void exitLabelPress(const QMouseEvent& event);
    void exitLabelRelease(const QMouseEvent& event);
    bool overExitLabel(QPointF at) const;
    QWidget& containerOf(Ctl control) const;
    QRect inClient(const QWidget& widget) const;

    Form1& form_;
    Platform& platform_;
    Form1 shown_; // the scene as the widgets show it: the copy each sync compares with
    art::Fonts fonts_;
    art::Pictures pictures_{art::widgetRect(0, 0, ClientWidthTwips, ClientHeightTwips).size()};
    std::array<art::LabelArt, LabelSlots.count> labelArt_; // every label, numbered by LabelSlots
    BoardSurface* surface_ = nullptr;
    std::array<QWidget*, WindowedSlots.count> widgets_{}; // every windowed object, numbered by WindowedSlots
    std::array<QAction*, design::MenuCommands.size()> menuActions_{};
    QMenu* fileMenu_ = nullptr;
    GameKeyFilter gameKeys_;
    QRegion lastRepaint_;
    const PushButton* focusRequest_ = nullptr;
    Qt::MouseButton exitPressedWith_ = Qt::NoButton;
    bool centred_ = false;
    bool recentred_ = false;
    QMargins centredMargins_;
};
