#pragma once

#include "board/design.h"
#include "board/form1.h"
#include "window/game_key_filter.h"
#include "window/scene_art.h"

#include <QMainWindow>
#include <QMargins>
#include <QRegion>

#include <array>
#include <vector>

class BoardSurface;
class FrameWidget;
class OptionWidget;
class PaddleWidget;
class SceneButton;
class QAction;
class QMenu;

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
    struct Windowed {
        SceneRef ref;
        QWidget* widget;
    };
    struct Menu {
        MenuItem Form1::*item;
        void (Form1::*click)();
        QAction* action;
    };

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
    void paintPowers(QPainter& painter, const QRect& exposed) const;
    void paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const;
    void exitLabelPress(const QMouseEvent& event);
    void exitLabelRelease(const QMouseEvent& event);
    bool overExitLabel(QPointF at) const;
    art::LabelArt& labelArt(SceneRef label);
    const art::LabelArt& labelArt(SceneRef label) const;
    QRect inClient(const QWidget& widget) const;

    Form1& form_;
    Platform& platform_;
    Form1 shown_; // the scene as the widgets show it: the copy each sync compares with
    art::Fonts fonts_;
    art::Pictures pictures_{art::widgetRect(0, 0, ClientWidthTwips, ClientHeightTwips).size()};
    std::array<art::LabelArt, 11> labelArt_; // Label2..5, Label7, Cmd_exitlb, Magics(0..4)
    BoardSurface* surface_ = nullptr;
    FrameWidget* powers_ = nullptr;
    std::vector<Windowed> windowed_; // every windowed object, for widgetOf
    // The same widgets by kind, in the order of the scene's arrays and of the panel tables.
    std::array<FrameWidget*, 4> panels_{};
    std::array<PaddleWidget*, std::tuple_size_v<decltype(Form1::plate)>> paddles_{};
    std::array<SceneButton*, std::tuple_size_v<decltype(Form1::Obj)>> bricks_{};
    std::array<OptionWidget*, std::tuple_size_v<decltype(Form1::Options)>> options_{};
    std::array<SceneButton*, 7> panelButtons_{};
    std::vector<Menu> menu_;
    QMenu* fileMenu_ = nullptr;
    GameKeyFilter gameKeys_;
    QRegion lastRepaint_;
    const PushButton* focusRequest_ = nullptr;
    Qt::MouseButton exitPressedWith_ = Qt::NoButton;
    bool centred_ = false;
    bool recentred_ = false;
    QMargins centredMargins_;
};
