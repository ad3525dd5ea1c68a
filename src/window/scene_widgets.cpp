#include "window/scene_widgets.h"

#include "window/scene_art.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int FocusInset = 4;       // the dotted focus rectangle, pixels inside the button
constexpr QPointF PressShift{1, 1}; // a pressed button's caption moves down and right
constexpr int CaptionIndent = 8;    // a frame's caption, pixels from its left edge

} // namespace

SceneButton::SceneButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (handlers_.click) {
            handlers_.click();
        }
    });
}

void SceneButton::setFace(const QColor& face) {
    face_ = face;
    update();
}

void SceneButton::setCaption(const QString& caption) {
    setText(caption);
    caption_.set(text(), font());
    update();
}

void SceneButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        caption_.set(text(), font());
    }
    QAbstractButton::changeEvent(event);
}

void SceneButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect edge = rect();
    const bool focused = hasFocus();
    const QBrush face(face_);
    if (focused) {
        // The focused button is the default one: a black line around its edges.
        qDrawPlainRect(&painter, edge, palette().shadow().color());
        edge.adjust(1, 1, -1, -1);
    }
    if (isDown() && focused) {
        qDrawPlainRect(&painter, edge, palette().dark().color(), 1, &face);
    } else {
        qDrawWinButton(&painter, edge, palette(), isDown(), &face);
    }
    if (!text().isEmpty()) {
        painter.setFont(font());
        const QSizeF size = caption_.size();
        QPointF at = QRectF(rect()).center() - QPointF(size.width(), size.height()) / 2;
        if (isDown()) {
            at += PressShift;
        }
        art::paintText(painter, at, caption_.laidOut(),
                       palette().color(QPalette::Active, QPalette::ButtonText), isEnabled());
    }
    if (focused) {
        QPen dots(palette().shadow().color(), 1, Qt::DotLine);
        painter.setPen(dots);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(FocusInset, FocusInset, -FocusInset - 1, -FocusInset - 1));
    }
}

void SceneButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (pressedWith_ != Qt::NoButton) {
        return;
    }
    pressedWith_ = event->button();
    setDown(true);
    if (handlers_.mouseDown) {
        handlers_.mouseDown();
    }
}

void SceneButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (pressedWith_ != Qt::NoButton) {
        setDown(rect().contains(event->position().toPoint()));
    }
}

void SceneButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != pressedWith_) {
        return;
    }
    pressedWith_ = Qt::NoButton;
    const bool over = rect().contains(event->position().toPoint());
    setDown(false);
    if (handlers_.mouseUp) {
        handlers_.mouseUp();
    }
    // Any button presses and releases; only the primary button clicks, as on every desktop.
    if (over && event->button() == Qt::LeftButton && handlers_.click) {
        handlers_.click();
    }
}

void SceneButton::keyPressEvent(QKeyEvent* event) {
    // As on the desktop the game was made for, Enter presses the focused button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    // The arrows steer the paddle, and the game has already heard them: a push button must not
    // also pass the focus on with them, or the player's next Return would press another button.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

PaddleWidget::PaddleWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void PaddleWidget::setFace(const QColor& face) {
    face_ = face;
    update();
}

void PaddleWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QBrush face(face_);
    qDrawWinPanel(&painter, rect(), palette(), true, &face);
}

FrameWidget::FrameWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameWidget::setColours(const QColor& face, const QColor& text) {
    face_ = face;
    text_ = text;
    update();
}

void FrameWidget::setCaption(const QString& caption) {
    // The blanks around the words are part of the caption: they centre it in the edge.
    setWindowTitle(caption);
    caption_.set(windowTitle(), font());
    update();
}

void FrameWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        caption_.set(windowTitle(), font());
    }
    QWidget::changeEvent(event);
}

void FrameWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), face_);
    const int edgeTop = static_cast<int>(caption_.size().height() / 2);
    const QRect etched(0, edgeTop, width() - 1, height() - edgeTop - 1);
    painter.setPen(palette().dark().color());
    painter.drawRect(etched.adjusted(0, 0, -1, -1));
    painter.setPen(palette().light().color());
    painter.drawRect(etched.adjusted(1, 1, 0, 0));
    if (!windowTitle().isEmpty()) {
        const QRectF back(QPointF(CaptionIndent, 0), caption_.size());
        painter.fillRect(back, face_);
        painter.setFont(font());
        art::paintText(painter, back.topLeft(), caption_.laidOut(), text_, isEnabled());
    }
    if (content_) {
        content_(painter, event->rect());
    }
}

OptionWidget::OptionWidget(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
    setAutoFillBackground(true);
}

void OptionWidget::keyPressEvent(QKeyEvent* event) {
    // The arrows move to the previous or next option of the same panel and choose it, as a radio
    // button's do, and never on to its push buttons. The choice is a click, so the game makes it.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->ignore();
    const QList<OptionWidget*> options =
        parentWidget()->findChildren<OptionWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype k = options.indexOf(this) + step; k >= 0 && k < options.size(); k += step) {
        if (options[k]->isVisible() && options[k]->isEnabled()) {
            options[k]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            options[k]->click();
            event->accept();
            return;
        }
    }
}

void OptionWidget::setColours(const QColor& face, const QColor& text) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, face);
    colours.setColor(QPalette::Button, face);
    colours.setColor(QPalette::Active, QPalette::WindowText, text);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, text);
    setPalette(colours);
}

BoardSurface::BoardSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every scene widget sits on the surface and shares this one palette with it.
    setPalette(art::classicPalette());
}

void BoardSurface::setMouseHandlers(MouseHandler press, MouseHandler release) {
    press_ = std::move(press);
    release_ = std::move(release);
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (content_) {
        content_(painter, event->rect());
    }
}

void BoardSurface::mousePressEvent(QMouseEvent* event) {
    if (press_) {
        press_(*event);
    }
}

void BoardSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (release_) {
        release_(*event);
    }
}
