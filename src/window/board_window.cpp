#include "window/board_window.h"

#include "board/members.h"
#include "window/scene_widgets.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <functional>
#include <type_traits>

namespace {

constexpr int LabelMargin = 2; // pixels around a label's text: the engraved copy and antialiasing

struct GameHandlers {
    void (Form1::*mouseDown)();
    void (Form1::*mouseUp)();
    void (Form1::*click)();
};

struct PanelButton {
    SceneRef ref;
    PushButton Form1::*object;
    GameHandlers handlers;
};

// The panel buttons and the handlers the game has for them; Menu has none.
const std::array<PanelButton, 7> PanelButtons{{
    {{Ctl::Cmd_Start},
     &Form1::Cmd_Start,
     {&Form1::Cmd_Start_MouseDown, &Form1::Cmd_Start_MouseUp, &Form1::Cmd_Start_Click}},
    {{Ctl::Command2},
     &Form1::Command2,
     {&Form1::Command2_MouseDown, &Form1::Command2_MouseUp, &Form1::Command2_Click}},
    {{Ctl::Command3},
     &Form1::Command3,
     {&Form1::Command3_MouseDown, &Form1::Command3_MouseUp, &Form1::Command3_Click}},
    {{Ctl::Cmdlevel},
     &Form1::Cmdlevel,
     {&Form1::Cmdlevel_MouseDown, &Form1::Cmdlevel_MouseUp, &Form1::Cmdlevel_Click}},
    {{Ctl::VB_Replay}, &Form1::VB_Replay, {nullptr, nullptr, &Form1::VB_Replay_Click}},
    {{Ctl::Cmd_Menu}, &Form1::Cmd_Menu, {nullptr, nullptr, nullptr}},
    {{Ctl::VB_Exit2},
     &Form1::VB_Exit2,
     {&Form1::VB_Exit2_MouseDown, &Form1::VB_Exit2_MouseUp, &Form1::VB_Exit2_Click}},
}};

struct Panel {
    SceneRef ref;
    Frame Form1::*object;
};

const std::array<Panel, 4> Panels{{
    {{Ctl::Powers}, &Form1::Powers},
    {{Ctl::Difficult_fm}, &Form1::Difficult_fm},
    {{Ctl::G_over_fm}, &Form1::G_over_fm},
    {{Ctl::Complete_fm}, &Form1::Complete_fm},
}};

// The windowless objects of the client area by type, so that a sync compares each kind in a
// loop of its own; together they are design::WindowlessStack.
constexpr std::array<Shape Form1::*, 6> SurfaceShapes{&Form1::GScreen, &Form1::Shape1, &Form1::Shape2,
                                                      &Form1::Shape3,  &Form1::Shape4, &Form1::CCL};

struct SurfaceLabel {
    Ctl control;
    Label Form1::*object;
};

// Their order is that of the label art slots; the Magics follow them.
constexpr std::array<SurfaceLabel, 6> SurfaceLabels{{
    {Ctl::Label2, &Form1::Label2},
    {Ctl::Label3, &Form1::Label3},
    {Ctl::Label4, &Form1::Label4},
    {Ctl::Label5, &Form1::Label5},
    {Ctl::Label7, &Form1::Label7},
    {Ctl::Cmd_exitlb, &Form1::Cmd_exitlb},
}};

std::size_t labelSlot(SceneRef label) {
    if (label.control == Ctl::Magics) {
        return SurfaceLabels.size() + label.index;
    }
    std::size_t slot = 0;
    while (slot + 1 < SurfaceLabels.size() && SurfaceLabels[slot].control != label.control) {
        ++slot;
    }
    return slot;
}

template <class T>
constexpr bool IsWindowless = std::is_same_v<T, Shape> || std::is_same_v<T, Line> ||
                              std::is_same_v<T, Image> || std::is_same_v<T, Label>;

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
    : form_(form), platform_(platform), shown_(form), keyPreview_(*this, form, [this] { sync(); }) {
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
    setCentralWidget(surface_);

    for (std::size_t k = 0; k < Panels.size(); ++k) {
        auto* frame = new FrameWidget(surface_);
        frame->setFocusPolicy(Qt::NoFocus);
        windowed_.push_back({Panels[k].ref, frame});
        panels_[k] = frame;
        if (Panels[k].ref.control == Ctl::Powers) {
            powers_ = frame;
            frame->setContentPainter([this](QPainter& p, const QRect& exposed) { paintPowers(p, exposed); });
        }
    }
    const auto frameOf = [this](Ctl control) { return widgetOf({*design::containerOf(control)}); };
    surface_->setAccessibleName(QStringLiteral("Board"));
    const std::array<QString, 2> paddleNames{QStringLiteral("Bottom paddle"), QStringLiteral("Top paddle")};
    for (std::size_t i = 0; i < form_.plate.size(); ++i) {
        auto* paddle = new PaddleWidget(surface_);
        paddle->setAccessibleName(paddleNames.at(i));
        windowed_.push_back({{Ctl::plate, static_cast<std::uint8_t>(i)}, paddle});
        paddles_[i] = paddle;
    }
    for (std::size_t i = 0; i < form_.Obj.size(); ++i) {
        auto* brick = new SceneButton(surface_);
        brick->setAccessibleName(QStringLiteral("Brick %1").arg(i));
        brick->setFocusPolicy(Qt::NoFocus);
        windowed_.push_back({{Ctl::Obj, static_cast<std::uint8_t>(i)}, brick});
        bricks_[i] = brick;
    }
    for (std::size_t k = 0; k < form_.Options.size(); ++k) {
        auto* option = new OptionWidget(frameOf(Ctl::Options));
        // The option's state is the scene's: a click only asks the game to choose it.
        connect(option, &QAbstractButton::clicked, this, [this, k] {
            form_.chooseOption(k);
            sync();
        });
        windowed_.push_back({{Ctl::Options, static_cast<std::uint8_t>(k)}, option});
        options_[k] = option;
    }
    for (std::size_t k = 0; k < PanelButtons.size(); ++k) {
        auto* button = new SceneButton(frameOf(PanelButtons[k].ref.control));
        windowed_.push_back({PanelButtons[k].ref, button});
        panelButtons_[k] = button;
    }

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

void BoardWindow::buildMenu() {
    fileMenu_ = menuBar()->addMenu(QString::fromStdString(form_.Vbf.Caption));
    const std::array<std::pair<MenuItem Form1::*, void (Form1::*)()>, 4> items{{
        {&Form1::VBNGame, &Form1::VBNGame_Click},
        {&Form1::VBAbout, &Form1::VBAbout_Click},
        {&Form1::VBHelp, nullptr}, // Help has no handler
        {&Form1::VBExit, &Form1::VBExit_Click},
    }};
    for (const auto& [item, click] : items) {
        QAction* action = fileMenu_->addAction(QString());
        menu_.push_back({item, click, action});
        if (click != nullptr) {
            connect(action, &QAction::triggered, this, [this, click = click] {
                std::invoke(click, form_); // not (form_.*click)(): GCC 12's vptr check reads a stale this
                sync();
            });
        }
    }
}

void BoardWindow::wireInput() {
    for (const auto& panelButton : PanelButtons) {
        const auto handler = [this](void (Form1::*fn)()) -> std::function<void()> {
            if (fn == nullptr) {
                return {};
            }
            return [this, fn] {
                std::invoke(fn, form_); // as above
                sync();
            };
        };
        static_cast<SceneButton*>(widgetOf(panelButton.ref))
            ->setHandlers({handler(panelButton.handlers.mouseDown), handler(panelButton.handlers.mouseUp),
                           handler(panelButton.handlers.click)});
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
    for (std::size_t k = 0; k < Panels.size(); ++k) {
        windowed(*panels_[k], form_.*Panels[k].object, shown_.*Panels[k].object);
    }
    for (std::size_t i = 0; i < paddles_.size(); ++i) {
        windowed(*paddles_[i], form_.plate[i], shown_.plate[i]);
    }
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        windowed(*bricks_[i], form_.Obj[i], shown_.Obj[i]);
    }
    for (std::size_t k = 0; k < options_.size(); ++k) {
        windowed(*options_[k], form_.Options[k], shown_.Options[k]);
    }
    for (std::size_t k = 0; k < PanelButtons.size(); ++k) {
        windowed(*panelButtons_[k], form_.*PanelButtons[k].object, shown_.*PanelButtons[k].object);
    }

    const auto windowless = [&](QWidget& container, const auto& now, auto& was, art::LabelArt* text) {
        if (all || !(now == was)) {
            syncWindowless(container, now, was, all, text);
        }
    };
    for (Shape Form1::*shape : SurfaceShapes) {
        windowless(*surface_, form_.*shape, shown_.*shape, nullptr);
    }
    windowless(*surface_, form_.Line1, shown_.Line1, nullptr);
    for (std::size_t i = 0; i < form_.ImgPrize.size(); ++i) {
        windowless(*surface_, form_.ImgPrize[i], shown_.ImgPrize[i], nullptr);
    }
    for (std::size_t i = 0; i < form_.TNT_Img.size(); ++i) {
        windowless(*surface_, form_.TNT_Img[i], shown_.TNT_Img[i], nullptr);
    }
    for (std::size_t k = 0; k < SurfaceLabels.size(); ++k) {
        const auto label = SurfaceLabels[k].object;
        windowless(*surface_, form_.*label, shown_.*label, &labelArt_[k]);
    }
    for (std::size_t k = 0; k < form_.Magics.size(); ++k) {
        windowless(*powers_, form_.Magics[k], shown_.Magics[k], &labelArt_[SurfaceLabels.size() + k]);
    }
    keepFocusOnAShownControl();
    applyFocusRequest();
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
    for (const Menu& entry : menu_) {
        const MenuItem& now = form_.*entry.item;
        MenuItem& was = shown_.*entry.item;
        if (!all && now == was) {
            continue;
        }
        entry.action->setText(QString::fromStdString(now.Caption));
        entry.action->setShortcut(
            QKeySequence(QString::fromStdString(now.Shortcut), QKeySequence::PortableText));
        entry.action->setVisible(now.Visible);
        entry.action->setEnabled(now.Enabled);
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
    for (const auto& panelButton : PanelButtons) {
        const bool same = visitObject(
            panelButton.ref,
            [&](const auto& object) { return &object == static_cast<const void*>(requested); }, form_);
        QWidget* widget = widgetOf(panelButton.ref);
        if (same && widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }
}

QWidget* BoardWindow::widgetOf(SceneRef ref) const {
    for (const Windowed& windowed : windowed_) {
        if (windowed.ref == ref) {
            return windowed.widget;
        }
    }
    return nullptr;
}

QWidget* BoardWindow::clientArea() const {
    return surface_;
}

QRectF BoardWindow::labelTextRect(SceneRef label) const {
    return visitObject(
        label,
        [&](const auto& object) {
            if constexpr (std::is_same_v<std::decay_t<decltype(object)>, Label>) {
                return labelArt(label).textRect(object);
            } else {
                return QRectF();
            }
        },
        shown_);
}

art::LabelArt& BoardWindow::labelArt(SceneRef label) {
    return labelArt_[labelSlot(label)];
}

const art::LabelArt& BoardWindow::labelArt(SceneRef label) const {
    return labelArt_[labelSlot(label)];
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

void BoardWindow::paintPowers(QPainter& painter, const QRect& exposed) const {
    for (std::size_t k = 0; k < shown_.Magics.size(); ++k) {
        paintWindowless(painter, {Ctl::Magics, static_cast<std::uint8_t>(k)}, exposed);
    }
}

void BoardWindow::paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const {
    visitObject(
        ref,
        [&](const auto& object) {
            using T = std::decay_t<decltype(object)>;
            if constexpr (IsWindowless<T>) {
                if (!object.Visible) {
                    return;
                }
                if constexpr (std::is_same_v<T, Label>) {
                    const art::LabelArt& text = labelArt(ref);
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
        },
        shown_);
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
    form_.Cmd_exitlb_MouseDown();
    sync();
}

void BoardWindow::exitLabelRelease(const QMouseEvent& event) {
    if (event.button() != exitPressedWith_) {
        return;
    }
    exitPressedWith_ = Qt::NoButton;
    form_.Cmd_exitlb_MouseUp();
    if (event.button() == Qt::LeftButton && overExitLabel(event.position())) {
        form_.Cmd_exitlb_Click();
    }
    sync();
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
