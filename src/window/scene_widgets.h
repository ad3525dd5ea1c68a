#pragma once

#include "window/scene_art.h"

#include <QAbstractButton>
#include <QColor>
#include <QRadioButton>
#include <QWidget>

#include <functional>

// The windowed objects of the board as widgets, and the surfaces that windowless objects are
// painted on. They draw what the window gives them and report input; they hold no game state.
// All of them sit on a BoardSurface and inherit its classic palette.

// Paints a container's windowless objects over its own face and under its child widgets.
using ContentPainter = std::function<void(QPainter&, const QRect& exposed)>;

// A push button of the graphical style: a face in the scene's colour inside classic 3-D edges.
// Bricks and the panel buttons are these.
class SceneButton : public QAbstractButton {
    Q_OBJECT
public:
    // The game's handlers, each optional. A mouse press raises mouseDown, its release mouseUp and
    // then, if released over the button, click; Space and Enter raise click alone.
    struct Handlers {
        std::function<void()> mouseDown;
        std::function<void()> mouseUp;
        std::function<void()> click;
    };

    explicit SceneButton(QWidget* parent);
    void setFace(const QColor& face);
    void setCaption(const QString& caption);
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor face_;
    art::Caption caption_;
    Handlers handlers_;
    Qt::MouseButton pressedWith_ = Qt::NoButton;
};

// A picture box with the default sunken 3-D border around its back colour: the paddles.
class PaddleWidget : public QWidget {
    Q_OBJECT
public:
    explicit PaddleWidget(QWidget* parent);
    void setFace(const QColor& face);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
};

// A frame: its face, an etched border and its caption on an opaque back over the top edge.
class FrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit FrameWidget(QWidget* parent);
    void setColours(const QColor& face, const QColor& text);
    void setCaption(const QString& caption);
    void setContentPainter(ContentPainter painter) { content_ = std::move(painter); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor face_;
    QColor text_;
    art::Caption caption_;
    ContentPainter content_;
};

// An option button whose checked state only ever comes from the scene: a click is reported and
// the window sets the state the game decides on.
class OptionWidget : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionWidget(QWidget* parent);
    void setColours(const QColor& face, const QColor& text);

protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The client area: the background picture and the window's own windowless objects. Mouse
// presses that no child widget takes are reported, for the Exit label.
class BoardSurface : public QWidget {
    Q_OBJECT
public:
    using MouseHandler = std::function<void(const QMouseEvent&)>;

    explicit BoardSurface(QWidget* parent);
    void setContentPainter(ContentPainter painter) { content_ = std::move(painter); }
    void setMouseHandlers(MouseHandler press, MouseHandler release);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ContentPainter content_;
    MouseHandler press_;
    MouseHandler release_;
};
