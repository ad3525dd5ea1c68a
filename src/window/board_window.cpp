#include "window/board_window.h"

#include "board/members.h"
#include "window/board_accessible.h"
#include "window/scene_widgets.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <type_traits>

namespace {

constexpr int LabelMargin = 2; // pixels around a label's text: the engraved copy and antialiasing

// The Exit label is painted, not a widget: the client area passes its presses on.
constexpr const design::Handlers& ExitLabel = design::handlersOf(Ctl::Cmd_exitlb);

template <class M> using ElementOf = typename scene::Elements<M>::type;
template <class Entry> using EntryElement = ElementOf<typename std::remove_cvref_t<Entry>::type>;

template <class T>
constexpr bool IsWindowless = std::is_same_v<T, Shape> || std::is_same_v<T, Line> ||
                              std::is_same_v<T, Image> || std::is_same_v<T, Label>;

// What a sync applies to a widget, or prepares for painting, is written per property below; a new
// property of these kinds has to be added there.
static_assert(scene_check::propertyCount<PushButton>() == 9 &&
              scene_check::propertyCount<PictureBox>() == 7 && scene_check::propertyCount<Frame>() == 10 &&
              scene_check::propertyCount<OptionButton>() == 11);
// A label's text is laid out again when its Caption or font changes; the painting reads the rest.
static_assert(scene_check::propertyCount<Label>() == 13);

template <class T> bool placeChanged(const T& now, const T& was) {
    return now.Left != was.Left || now.Top != was.Top || now.Width != was.Width || now.Height != was.Height;
}

// Geometry, enabled state and visibility, which every windowed object has.
template <class T> void place(QWidget& widget, const T& now, const T& was, bool all) {
    if (all || placeChanged(now, was)) {
        widget.setGeometry(art::widgetRectOf(now));
    }
    if (all || now.Enabled != was.Enabled) {
        widget.setEnabled(now.Enabled);
    }
    if (all || now.Visible != was.Visible) {
        widget.setVisible(now.Visible);
    }
}

template <class T> void applyFont(QWidget& widget, const T& now, const T& was, bool all, art::Fonts& fonts) {
    if (all || now.font != was.font) {
        widget.setFont(fonts.font(now.font));
    }
}

void apply(QWidget& widget, const PushButton& now, const PushButton& was, bool all, art::Fonts& fonts) {
    auto& button = static_cast<SceneButton&>(widget);
    applyFont(button, now, was, all, fonts);
    if (all || now.Caption != was.Caption) {
        button.setCaption(QString::fromStdString(now.Caption));
        if (!now.Caption.empty()) {
            button.setAccessibleName(button.text().trimmed());
        }
    }
    if (all || now.BackColor != was.BackColor) {
        button.setFace(art::colour(now.BackColor));
    }
    place(button, now, was, all);
}

void apply(QWidget& widget, const PictureBox& now, const PictureBox& was, bool all, art::Fonts& /*fonts*/) {
    auto& paddle = static_cast<PaddleWidget&>(widget);
    if (all || now.BackColor != was.BackColor) {
        paddle.setFace(art::colour(now.BackColor));
    }
    place(paddle, now, was, all);
}

void apply(QWidget& widget, const Frame& now, const Frame& was, bool all, art::Fonts& fonts) {
    auto& frame = static_cast<FrameWidget&>(widget);
    applyFont(frame, now, was, all, fonts);
    if (all || now.Caption != was.Caption) {
        frame.setCaption(QString::fromStdString(now.Caption));
        // The blanks only centre the caption on screen.
        frame.setAccessibleName(QString::fromStdString(now.Caption).trimmed());
    }
    if (all || now.BackColor != was.BackColor || now.ForeColor != was.ForeColor) {
        frame.setColours(art::colour(now.BackColor), art::colour(now.ForeColor));
    }
    place(frame, now, was, all);
}

void apply(QWidget& widget, const OptionButton& now, const OptionButton& was, bool all, art::Fonts& fonts) {
    auto& option = static_cast<OptionWidget&>(widget);
    applyFont(option, now, was, all, fonts);
    if (all || now.Caption != was.Caption) {
        option.setText(QString::fromStdString(now.Caption));
    }
    if (all || now.BackColor != was.BackColor || now.ForeColor != was.ForeColor) {
        option.setColours(art::colour(now.BackColor), art::colour(now.ForeColor));
    }
    if (all || now.Value != was.Value) {
        option.setChecked(now.Value);
    }
    place(option, now, was, all);
}

} // namespace

BoardWindow::BoardWindow(Form1& form, Platform& platform)
    : form_(form), platform_(platform), shown_(form), gameKeys_(*this, form, [this] { sync(); }) {
    board_accessible::install();
    form_.Form_Load();
    shown_ = form_;
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    build();
    buildMenu();
    wireInput();
    syncAll(true);
    setFixedSize(sizeHint());
    widgetOf({Ctl::Cmd_Start})->setFocus(Qt::OtherFocusReason);
}

void BoardWindow::build() {
    surface_ = new BoardSurface(this);
    surface_->setFixedSize(art::widgetRect(0, 0, ClientWidthTwips, ClientHeightTwips).size());
    surface_->setContentPainter([this](QPainter& p, const QRect& exposed) { paintClient(p, exposed); });
    surface_->setAccessibleName(QStringLiteral("Board"));
    setCentralWidget(surface_);

    // A frame comes before the objects it holds in the scene table, so its widget is there for them.
    const std::array<QString, 2> paddleNames{QStringLiteral("Bottom paddle"), QStringLiteral("Top paddle")};
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        for (std::size_t i = 0; i < scene::elementCount(entry.control); ++i) {
            QWidget* widget = nullptr;
            if constexpr (std::is_same_v<T, Frame>) {
                auto* frame = new FrameWidget(&containerOf(entry.control));
                frame->setFocusPolicy(Qt::NoFocus);
                frame->setContentPainter([this, control = entry.control](QPainter& p, const QRect& exposed) {
                    paintInside(p, control, exposed);
                });
                widget = frame;
            } else if constexpr (std::is_same_v<T, PictureBox>) {
                widget = new PaddleWidget(&containerOf(entry.control));
                widget->setAccessibleName(paddleNames.at(i));
            } else if constexpr (std::is_same_v<T, PushButton>) {
                widget = new SceneButton(&containerOf(entry.control));
                if (entry.control == Ctl::Obj) {
                    widget->setAccessibleName(QStringLiteral("Brick %1").arg(i));
                    widget->setFocusPolicy(Qt::NoFocus);
                }
            } else if constexpr (std::is_same_v<T, OptionButton>) {
                auto* option = new OptionWidget(&containerOf(entry.control));
                // The option's state is the scene's: a click only asks the game to choose it.
                connect(option, &QAbstractButton::clicked, this, [this, i] {
                    form_.chooseOption(i);
                    sync();
                });
                widget = option;
            }
            if (widget != nullptr) {
                widgets_.at(WindowedSlots.first[static_cast<std::size_t>(entry.control)] + i) = widget;
            }
        }
    });

    // The design's stacking, front first: raising from the back leaves the front on top.
    for (auto it = design::WindowedStack.rbegin(); it != design::WindowedStack.rend(); ++it) {
        widgetOf(*it)->raise();
    }
    QWidget* previous = nullptr;
    for (const SceneRef ref : design::TabOrder) {
        QWidget* next = widgetOf(ref);
        next->setFocusPolicy(Qt::StrongFocus);
        if (previous != nullptr) {
            setTabOrder(previous, next);
        }
        previous = next;
    }
}

QWidget& BoardWindow::containerOf(Ctl control) const {
    const auto frame = design::containerOf(control);
    return frame ? *widgets_[WindowedSlots.first[static_cast<std::size_t>(*frame)]] : *surface_;
}

void BoardWindow::buildMenu() {
    fileMenu_ = menuBar()->addMenu(QString::fromStdString(form_.Vbf.Caption));
    for (std::size_t k = 0; k < design::MenuCommands.size(); ++k) {
        QAction* action = fileMenu_->addAction(QString());
        menuActions_[k] = action;
        if (const auto click = design::MenuCommands[k].click) {
            connect(action, &QAction::triggered, this, [this, click = *click] {
                std::invoke(click, form_); // not (form_.*click)(): GCC 12's vptr check reads a stale this
                sync();
            });
        }
    }
}

void BoardWindow::wireInput() {
    const auto handler = [this](void (Form1::*fn)()) -> std::function<void()> {
        if (fn == nullptr) {
            return {};
        }
        return [this, fn] {
            std::invoke(fn, form_); // as above
            sync();
        };
    };
    for (const design::ClickTarget& target : design::ClickTargets) {
        auto* button = qobject_cast<SceneButton*>(widgetOf({target.control}));
        if (button != nullptr && target.handlers) {
            button->setHandlers({handler(target.handlers->mouseDown), handler(target.handlers->mouseUp),
                                 handler(target.handlers->click)});
        }
    }
    surface_->setMouseHandlers([this](const QMouseEvent& e) { exitLabelPress(e); },
                               [this](const QMouseEvent& e) { exitLabelRelease(e); });
}

void BoardWindow::beat() {
    form_.Beat();
    sync();
}

void BoardWindow::sync() {
    syncAll(false);
}

void BoardWindow::syncAll(bool all) {
    lastRepaint_ = QRegion();
    if (all || form_.Caption != shown_.Caption) {
        setWindowTitle(QString::fromStdString(form_.Caption));
        shown_.Caption = form_.Caption;
    }
    syncMenu(all);
    // Most beats change nothing or little: each kind of object is compared in a loop of its own,
    // and only an object that differs from its drawn copy goes on to its widget.
    const auto windowed = [&](QWidget& widget, const auto& now, auto& was) {
        if (all || !(now == was)) {
            syncWindowed(widget, now, was, all);
        }
    };
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        if constexpr (WindowedKinds::of<T>) {
            const auto c = static_cast<std::size_t>(entry.control);
            const auto& now = form_.*entry.member;
            auto& was = shown_.*entry.member;
            using Elements = scene::Elements<std::remove_cvref_t<decltype(now)>>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                windowed(*widgets_[WindowedSlots.first[c] + i], Elements::at(now, i), Elements::at(was, i));
            }
        }
    });

    // After the windowed objects, so that a container's visibility is already the scene's.
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        if constexpr (IsWindowless<T>) {
            const auto& now = form_.*entry.member;
            auto& was = shown_.*entry.member;
            using Elements = scene::Elements<std::remove_cvref_t<decltype(now)>>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                if (!all && Elements::at(now, i) == Elements::at(was, i)) {
                    continue;
                }
                art::LabelArt* text = nullptr;
                if constexpr (std::is_same_v<T, Label>) {
                    text = &labelArt_[LabelSlots.first[static_cast<std::size_t>(entry.control)] + i];
                }
                syncWindowless(containerOf(entry.control), Elements::at(now, i), Elements::at(was, i), all,
                               text);
            }
        }
    });
    keepFocusOnAShownControl();
    applyFocusRequest();
    if (QAccessible::isActive()) {
        board_accessible::announce(*this, QAccessible::updateAccessibility);
    }
}

void BoardWindow::keepFocusOnAShownControl() {
    QWidget* focused = focusWidget();
    if (focused == nullptr || (focused->isVisibleTo(this) && focused->isEnabled())) {
        return;
    }
    // A control that was hidden or disabled passes the focus on along the tab order, or to no
    // one; otherwise keys would still reach a button the player cannot see.
    if (!focusNextPrevChild(true)) {
        focused->clearFocus();
    }
}

template <class T> void BoardWindow::syncWindowed(QWidget& widget, const T& now, T& was, bool all) {
    // What the widget covered before and covers now is painted again.
    if (!all && widget.isVisibleTo(surface_)) {
        lastRepaint_ += inClient(widget);
    }
    apply(widget, now, was, all, fonts_);
    if (!all && widget.isVisibleTo(surface_)) {
        lastRepaint_ += inClient(widget);
    }
    was = now;
}

template <class T>
void BoardWindow::syncWindowless(QWidget& container, const T& now, T& was, bool all, art::LabelArt* text) {
    const auto area = [&](const T& object) {
        if constexpr (std::is_same_v<T, Label>) {
            return art::repaintArea(text->textRect(object), LabelMargin);
        } else {
            return art::repaintArea(object);
        }
    };
    // What falls outside its container, such as a prize below the field, is never painted.
    const QRect inside = container.rect();
    const QRect before = !all && was.Visible ? area(was) & inside : QRect();
    if constexpr (std::is_same_v<T, Label>) {
        if (all || now.Caption != was.Caption || now.font != was.font) {
            text->prepare(now, fonts_);
        }
    }
    was = now;
    const QRect after = !all && now.Visible ? area(now) & inside : QRect();
    if (before.isEmpty() && after.isEmpty()) {
        return;
    }
    QRegion dirty(before);
    dirty += after;
    container.update(dirty);
    if (container.isVisibleTo(surface_)) {
        lastRepaint_ += dirty.translated(container.mapTo(surface_, QPoint()));
    }
}

void BoardWindow::syncMenu(bool all) {
    if (all || form_.Vbf != shown_.Vbf) {
        fileMenu_->setTitle(QString::fromStdString(form_.Vbf.Caption));
        fileMenu_->menuAction()->setVisible(form_.Vbf.Visible);
        fileMenu_->setEnabled(form_.Vbf.Enabled);
        shown_.Vbf = form_.Vbf;
    }
    for (std::size_t k = 0; k < design::MenuCommands.size(); ++k) {
        const MenuItem& now = form_.*design::MenuCommands[k].item;
        MenuItem& was = shown_.*design::MenuCommands[k].item;
        if (!all && now == was) {
            continue;
        }
        QAction* action = menuActions_[k];
        action->setText(QString::fromStdString(now.Caption));
        action->setShortcut(QKeySequence(QString::fromStdString(now.Shortcut), QKeySequence::PortableText));
        action->setVisible(now.Visible);
        action->setEnabled(now.Enabled);
        was = now;
    }
}

void BoardWindow::focusButton(const PushButton& button) {
    focusRequest_ = &button;
}

void BoardWindow::applyFocusRequest() {
    if (focusRequest_ == nullptr) {
        return;
    }
    const PushButton* requested = focusRequest_;
    focusRequest_ = nullptr;
    for (const SceneRef ref : design::TabOrder) {
        const bool same = visitObject(
            ref, [&](const auto& object) { return &object == static_cast<const void*>(requested); }, form_);
        QWidget* widget = widgetOf(ref);
        if (same && widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }
}

QWidget* BoardWindow::widgetOf(SceneRef ref) const {
    const auto c = static_cast<std::size_t>(ref.control);
    if (c >= WindowedSlots.first.size() || WindowedSlots.first[c] == scene::NoSlot ||
        ref.index >= scene::elementCount(ref.control)) {
        return nullptr;
    }
    return widgets_[WindowedSlots.first[c] + ref.index];
}

QWidget* BoardWindow::clientArea() const {
    return surface_;
}

QRectF BoardWindow::labelTextRect(SceneRef label) const {
    return scene::visitEntry(label,
                             [&]<std::size_t K>(std::integral_constant<std::size_t, K>, std::size_t i) {
                                 const auto& object = scene::element<K>(shown_, i);
                                 if constexpr (std::is_same_v<std::remove_cvref_t<decltype(object)>, Label>) {
                                     return labelArt_[LabelSlots.first[K] + i].textRect(object);
                                 } else {
                                     return QRectF();
                                 }
                             });
}

QRect BoardWindow::inClient(const QWidget& widget) const {
    return {widget.mapTo(surface_, QPoint()), widget.size()};
}

void BoardWindow::paintClient(QPainter& painter, const QRect& exposed) const {
    // The background at its own pixel size from the top-left corner, neither stretched nor tiled.
    const QImage& background = pictures_.background();
    const QRect pictured(QPoint(), background.deviceIndependentSize().toSize());
    if (!pictured.contains(exposed)) {
        painter.fillRect(exposed, art::colour(colours::ButtonFace));
    }
    if (!background.isNull()) {
        painter.drawImage(exposed.topLeft(), background, exposed & pictured);
    }
    // The design order is front first, so the back is painted first.
    for (auto it = design::WindowlessStack.rbegin(); it != design::WindowlessStack.rend(); ++it) {
        paintWindowless(painter, *it, exposed);
    }
}

void BoardWindow::paintInside(QPainter& painter, Ctl frame, const QRect& exposed) const {
    scene::forEachObject([&](const auto& entry) {
        if constexpr (IsWindowless<EntryElement<decltype(entry)>>) {
            if (design::containerOf(entry.control) == frame) {
                for (std::size_t i = 0; i < scene::elementCount(entry.control); ++i) {
                    paintWindowless(painter, {entry.control, static_cast<std::uint8_t>(i)}, exposed);
                }
            }
        }
    });
}

void BoardWindow::paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const {
    scene::visitEntry(ref, [&]<std::size_t K>(std::integral_constant<std::size_t, K>, std::size_t i) {
        const auto& object = scene::element<K>(shown_, i);
        using T = std::remove_cvref_t<decltype(object)>;
        if constexpr (IsWindowless<T>) {
            if (!object.Visible) {
                return;
            }
            if constexpr (std::is_same_v<T, Label>) {
                const art::LabelArt& text = labelArt_[LabelSlots.first[K] + i];
                if (art::repaintArea(text.textRect(object), LabelMargin).intersects(exposed)) {
                    text.paint(painter, object);
                }
            } else if (art::repaintArea(object).intersects(exposed)) {
                if constexpr (std::is_same_v<T, Shape>) {
                    art::paintShape(painter, object);
                } else if constexpr (std::is_same_v<T, Line>) {
                    art::paintLine(painter, object);
                } else {
                    art::paintImage(painter, object, pictures_.of(object.picture));
                }
            }
        }
    });
}

bool BoardWindow::overExitLabel(QPointF at) const {
    const Label& exit = shown_.Cmd_exitlb;
    return exit.Visible && exit.Enabled && labelTextRect({Ctl::Cmd_exitlb}).contains(at);
}

void BoardWindow::exitLabelPress(const QMouseEvent& event) {
    if (exitPressedWith_ != Qt::NoButton || !overExitLabel(event.position())) {
        return;
    }
    exitPressedWith_ = event.button();
    std::invoke(ExitLabel.mouseDown, form_);
    sync();
}

void BoardWindow::exitLabelRelease(const QMouseEvent& event) {
    if (event.button() != exitPressedWith_) {
        return;
    }
    exitPressedWith_ = Qt::NoButton;
    std::invoke(ExitLabel.mouseUp, form_);
    if (event.button() == Qt::LeftButton && overExitLabel(event.position())) {
        std::invoke(ExitLabel.click, form_);
    }
    sync();
}

void BoardWindow::pressExitLabel() {
    if (exitPressedWith_ != Qt::NoButton) {
        return;
    }
    const QPointF at = labelTextRect({Ctl::Cmd_exitlb}).center();
    const auto mouse = [this, at](QEvent::Type type, Qt::MouseButtons held) {
        return QMouseEvent(type, at, surface_->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    };
    exitLabelPress(mouse(QEvent::MouseButtonPress, Qt::LeftButton));
    if (exitPressedWith_ == Qt::NoButton) {
        return; // hidden or disabled: a click would not take either
    }
    // As long as a button's animated click holds it down, so that the press colour shows.
    constexpr int HeldMs = 100;
    QTimer::singleShot(HeldMs, this,
                       [this, mouse] { exitLabelRelease(mouse(QEvent::MouseButtonRelease, {})); });
}

QRect BoardWindow::centredClient(QSize client, QMargins frame, const QRect& screen) {
    const QPoint frameCorner =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client.grownBy(frame), screen).topLeft();
    return {frameCorner + QPoint(frame.left(), frame.top()), client};
}

void BoardWindow::centre() {
    const QScreen* where = screen();
    if (where == nullptr || windowHandle() == nullptr) {
        return;
    }
    // Placed by its client area, which means the same on every platform.
    centredMargins_ = windowHandle()->frameMargins();
    setGeometry(centredClient(size(), centredMargins_, where->availableGeometry()));
}

void BoardWindow::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        centre();
    }
    QMainWindow::showEvent(event);
}

void BoardWindow::changeEvent(QEvent* event) {
    // The window manager tells the frame's size only once the window is up: centre again with it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !recentred_) {
        recentred_ = true;
        if (windowHandle() != nullptr && windowHandle()->frameMargins() != centredMargins_) {
            centre();
        }
    }
    QMainWindow::changeEvent(event);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // The close box ends the program the way the game's own exits do.
    event->ignore();
    platform_.End();
}
