#include "window/board_accessible.h"

#include "board/clickables.h"
#include "board/members.h"
#include "window/board_window.h"
#include "window/scene_art.h"
#include "window/scene_slots.h"
#include "window/scene_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace board_accessible {

namespace {

// The board a widget is part of, once the window is whole.
BoardWindow* boardOf(const QWidget* widget) {
    auto* board = widget != nullptr ? qobject_cast<BoardWindow*>(widget->window()) : nullptr;
    return board != nullptr && board->ready() ? board : nullptr;
}

// The widget the objects of a frame, or of none, are painted on.
QWidget* containerWidget(const BoardWindow& board, std::optional<Ctl> frame) {
    return frame ? board.widgetOf({*frame}) : board.clientArea();
}

const Label* labelIn(const Form1& scene, SceneRef ref) {
    return visitObject(
        ref,
        [](const auto& object) -> const Label* {
            if constexpr (std::is_same_v<std::decay_t<decltype(object)>, Label>) {
                return &object;
            } else {
                return nullptr;
            }
        },
        scene);
}

// The side panel's values, which a screen reader reads together as a status bar, top to bottom.
constexpr std::array<Ctl, 4> StatusLabels{Ctl::Label5, Ctl::Label2, Ctl::Label3, Ctl::Label4};

bool inStatusBar(Ctl control) {
    return std::find(StatusLabels.begin(), StatusLabels.end(), control) != StatusLabels.end();
}

// A screen pixel rectangle of something drawn in a container's pixels, cut by the container as the
// painting is.
QRect onScreen(const QWidget& container, const QRect& drawn) {
    const QRect cut = drawn & container.rect();
    return {container.mapToGlobal(cut.topLeft()), cut.size()};
}

// What a client can know of a painted label.
struct Seen {
    std::string caption;
    bool enabled = false;
    bool visible = false;
    QRect extents; // screen pixels

    bool operator==(const Seen&) const = default;
};

// Something the board paints or says and no widget shows: what a client can know of it is its
// seen(), and the events that tell the clients of a change are the same for every kind.
// Its words are also its text, which some readers read in place of the name.
class PaintedAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit PaintedAccessible(QWidget* container) : container_(container) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override {
        return words().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(words().size()); }
    // The text is drawn in one line across its place; each character is given an equal share.
    QRect characterRect(int offset) const override {
        const QRect place = rect();
        const int count = characterCount();
        if (offset < 0 || offset >= count || place.isEmpty()) {
            return {};
        }
        const int left = place.left() + place.width() * offset / count;
        const int right = place.left() + place.width() * (offset + 1) / count;
        return {left, place.top(), right - left, place.height()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QRect place = rect();
        if (!place.contains(point)) {
            return -1;
        }
        return (point.x() - place.left()) * characterCount() / place.width();
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    bool isValid() const override { return boardOf(container_) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return container_ ? container_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return group_ != nullptr ? group_ : QAccessible::queryAccessibleInterface(container_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? words() : QString(); }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    // Where it is drawn, or would be while it is hidden: a client keeps the interfaces it first
    // learnt of an object, and one without a place could never be found on screen.
    QRect rect() const override { return seen().extents; }
    QAccessible::State state() const override {
        const Seen now = seen();
        QAccessible::State state;
        state.invisible = !now.visible;
        state.offscreen = !now.visible;
        state.disabled = !now.enabled;
        return state;
    }

    virtual Seen seen() const = 0;
    // The same object under a new identity, as yet untold.
    virtual PaintedAccessible* renewed() const = 0;

    // The status bar it is read in, if not its container.
    void setGroup(QAccessibleInterface* group) { group_ = group; }
    // What the clients learn when they first ask.
    void takeAsTold() { told_ = seen(); }
    bool shownSinceTold() const { return !told_.visible && seen().visible; }

    // Sends an event for each thing that changed since the clients were last told.
    void announce(const Sender& send) {
        const Seen now = seen();
        if (now == told_) {
            return;
        }
        if (now.caption != told_.caption) {
            QAccessibleEvent named(this, QAccessible::NameChanged);
            send(&named);
        }
        if (now.enabled != told_.enabled) {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent enabled(this, changed);
            send(&enabled);
        }
        if (now.visible != told_.visible) {
            QAccessibleEvent shown(this, now.visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            send(&shown);
        } else if (now.extents != told_.extents) {
            QAccessibleEvent moved(this, QAccessible::LocationChanged);
            send(&moved);
        }
        told_ = now;
    }

protected:
    QPointer<QWidget> container_;

private:
    QString words() const { return QString::fromStdString(seen().caption); }

    QAccessibleInterface* group_ = nullptr;
    Seen told_;
};

// A painted label as the window shows it: a label, or a button where the clickables table says so.
// A power's label says whether its key works.
class LabelAccessible : public PaintedAccessible, public QAccessibleActionInterface {
public:
    LabelAccessible(QWidget* container, SceneRef ref) : PaintedAccessible(container), ref_(ref) {}

    QAccessible::Role role() const override {
        return isButton() ? QAccessible::Button : QAccessible::StaticText;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && isButton()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return PaintedAccessible::interface_cast(type);
    }
    QStringList actionNames() const override {
        const Seen now = seen();
        if (!now.visible || !now.enabled) {
            return {};
        }
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        BoardWindow* board = boardOf(container_);
        if (name == pressAction() && board != nullptr) {
            board->pressLabel(ref_);
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

    Seen seen() const override {
        const BoardWindow* board = boardOf(container_);
        const Label* label = board != nullptr ? labelIn(board->shownScene(), ref_) : nullptr;
        if (label == nullptr) {
            return {};
        }
        Seen now{label->Caption, label->Enabled, label->Visible && container_->isVisible(), {}};
        if (ref_.control == Ctl::Magics) {
            now.caption += label->Enabled ? ", ready" : ", not ready";
        }
        now.extents = onScreen(*container_, board->labelTextRect(ref_).toAlignedRect());
        return now;
    }
    PaintedAccessible* renewed() const override { return new LabelAccessible(container_, ref_); }

private:
    bool isButton() const { return design::isClickTarget(ref_.control); }

    SceneRef ref_;
};

// How many bricks are left, over the play field while a level is on: the bricks themselves are
// no objects of the tree, where fifty-three buttons would bury the rest.
class BricksLeftAccessible : public PaintedAccessible {
public:
    using PaintedAccessible::PaintedAccessible;

    QAccessible::Role role() const override { return QAccessible::StaticText; }
    Seen seen() const override {
        const BoardWindow* board = boardOf(container_);
        if (board == nullptr) {
            return {};
        }
        const Form1& scene = board->shownScene();
        const auto left = std::count_if(scene.Obj.begin(), scene.Obj.end(),
                                        [](const PushButton& brick) { return brick.Visible; });
        const QRect field = art::widgetRectOf(scene.GScreen);
        return {"Bricks left: " + std::to_string(left), true, !scene.Difficult_fm.Visible,
                onScreen(*container_, field)};
    }
    PaintedAccessible* renewed() const override { return new BricksLeftAccessible(container_); }
};

// Painted objects as children: a client that first read one hidden would keep it hidden, for
// Qt tells it only that the object shows, not that it is visible. So one that shows again comes
// back as a new object, removed and added again.
class PaintedChildren {
public:
    PaintedChildren() = default;
    ~PaintedChildren() {
        for (PaintedAccessible* child : children_) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
        }
    }
    PaintedChildren(const PaintedChildren&) = delete;
    PaintedChildren& operator=(const PaintedChildren&) = delete;

    // The registry owns each from here on; the destructor lets them go.
    void add(PaintedAccessible* child) {
        QAccessible::registerAccessibleInterface(child);
        child->takeAsTold();
        children_.push_back(child);
    }
    const std::vector<PaintedAccessible*>& all() const { return children_; }
    int indexOf(const QAccessibleInterface* child) const {
        const auto found = std::find(children_.begin(), children_.end(), child);
        return found != children_.end() ? static_cast<int>(found - children_.begin()) : -1;
    }

    void announce(const Sender& send, QAccessibleInterface* group) {
        for (PaintedAccessible*& child : children_) {
            if (!child->shownSinceTold()) {
                child->announce(send);
                continue;
            }
            QAccessibleEvent gone(child, QAccessible::ObjectDestroyed);
            send(&gone);
            PaintedAccessible* old = child;
            child = old->renewed();
            child->setGroup(group);
            QAccessible::registerAccessibleInterface(child);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
            child->takeAsTold();
            QAccessibleEvent made(child, QAccessible::ObjectCreated);
            send(&made);
            QAccessibleEvent shown(child, QAccessible::ObjectShow);
            send(&shown);
        }
    }

private:
    std::vector<PaintedAccessible*> children_;
};

// The side panel's Level, Time, Life and Score, read together as the board's status bar.
class StatusBarAccessible : public QAccessibleInterface {
public:
    explicit StatusBarAccessible(QWidget* surface) : surface_(surface) {}

    bool isValid() const override { return boardOf(surface_) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return surface_ ? surface_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(surface_); }
    QAccessibleInterface* child(int index) const override {
        const auto& all = values().all();
        return index >= 0 && static_cast<std::size_t>(index) < all.size()
                   ? all[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int childCount() const override { return static_cast<int>(values().all().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override { return values().indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (PaintedAccessible* value : values().all()) {
            if (value->rect().contains(x, y)) {
                return value;
            }
        }
        return nullptr;
    }
    QString text(QAccessible::Text /*t*/) const override { return {}; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override {
        QRect all;
        for (PaintedAccessible* value : values().all()) {
            all |= value->rect();
        }
        return all;
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

    void announce(const Sender& send) {
        values(); // made, if no client has asked yet
        values_.announce(send, this);
    }

private:
    const PaintedChildren& values() const {
        const BoardWindow* board = boardOf(surface_);
        if (!made_ && board != nullptr) {
            made_ = true;
            for (const Ctl control : StatusLabels) {
                auto* value = new LabelAccessible(surface_, {control});
                value->setGroup(const_cast<StatusBarAccessible*>(this));
                values_.add(value);
            }
        }
        return values_;
    }

    QPointer<QWidget> surface_;
    mutable PaintedChildren values_;
    mutable bool made_ = false;
};

// The board's surface or a frame: its widgets but the bricks, then what is painted on it. A frame
// is a panel named by its caption; the surface also holds the bricks left and the status bar.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* widget)
        : QAccessibleWidget(widget, qobject_cast<FrameWidget*>(widget) != nullptr ? QAccessible::Grouping
                                                                                  : QAccessible::Client) {}
    ~ContainerAccessible() override {
        if (statusBar_ != nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(statusBar_));
        }
    }
    ContainerAccessible(const ContainerAccessible&) = delete;
    ContainerAccessible& operator=(const ContainerAccessible&) = delete;

    int childCount() const override {
        return static_cast<int>(widgetChildren().size() + painted().all().size()) + (statusBar() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) {
            return nullptr;
        }
        auto k = static_cast<std::size_t>(index);
        const std::vector<QAccessibleInterface*> widgets = widgetChildren();
        if (k < widgets.size()) {
            return widgets[k];
        }
        k -= widgets.size();
        const auto& drawn = painted().all();
        if (k < drawn.size()) {
            return drawn[k];
        }
        return k == drawn.size() ? statusBar() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> widgets = widgetChildren();
        const auto found = std::find(widgets.begin(), widgets.end(), child);
        if (found != widgets.end()) {
            return static_cast<int>(found - widgets.begin());
        }
        const int drawn = painted().indexOf(child);
        if (drawn >= 0) {
            return static_cast<int>(widgets.size()) + drawn;
        }
        if (child != nullptr && child == statusBar()) {
            return static_cast<int>(widgets.size() + painted().all().size());
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* each = child(i);
            if (each != nullptr && !each->state().invisible && each->rect().contains(x, y)) {
                return each;
            }
        }
        return nullptr;
    }

    void announce(const Sender& send) {
        painted(); // made, if no client has asked yet
        painted_.announce(send, nullptr);
        if (StatusBarAccessible* bar = statusBar()) {
            bar->announce(send);
        }
    }

    // On the surface: every widget of the tree that has shown since the last call comes back as a
    // new object, for the reason PaintedChildren gives; Qt has told only that it shows.
    void renewShownWidgets(const Sender& send) {
        const BoardWindow* board = boardOf(widget());
        if (board == nullptr || !isSurface()) {
            return;
        }
        if (shown_.empty()) {
            scene::forEachObject([&](const auto& entry) {
                if constexpr (design::WindowedKinds::of<EntryElement<decltype(entry)>>) {
                    for (std::uint8_t i = 0; i < scene::elementCount(entry.control); ++i) {
                        if (entry.control != Ctl::Obj) {
                            QWidget* each = board->widgetOf({entry.control, i});
                            shown_.push_back({each, each->isVisible()});
                        }
                    }
                }
            });
        }
        // Frames come before what they hold, so a panel is new before its buttons are.
        for (auto& [each, told] : shown_) {
            const bool now = each != nullptr && each->isVisible();
            if (now && !told) {
                QAccessibleInterface* old = QAccessible::queryAccessibleInterface(each);
                QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
                send(&gone);
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
                QAccessibleInterface* fresh = QAccessible::queryAccessibleInterface(each);
                QAccessibleEvent made(fresh, QAccessible::ObjectCreated);
                send(&made);
                QAccessibleEvent shown(fresh, QAccessible::ObjectShow);
                send(&shown);
                if (each->hasFocus()) {
                    // The toolkit moved the focus onto it as it showed, under the identity it had.
                    QAccessibleEvent focused(fresh, QAccessible::Focus);
                    send(&focused);
                }
            }
            told = now;
        }
    }

private:
    // The toolkit's children, the bricks left out.
    std::vector<QAccessibleInterface*> widgetChildren() const {
        std::vector<QAccessibleInterface*> children;
        const BoardWindow* board = boardOf(widget());
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* each = QAccessibleWidget::child(i);
            if (each == nullptr) {
                continue;
            }
            const QObject* object = each->object();
            const bool brick = board != nullptr && object != nullptr &&
                               object->parent() == board->clientArea() && isBrick(*board, object);
            if (!brick) {
                children.push_back(each);
            }
        }
        return children;
    }

    static bool isBrick(const BoardWindow& board, const QObject* object) {
        for (std::uint8_t i = 0; i < scene::elementCount(Ctl::Obj); ++i) {
            if (board.widgetOf({Ctl::Obj, i}) == object) {
                return true;
            }
        }
        return false;
    }

    bool isSurface() const {
        const BoardWindow* board = boardOf(widget());
        return board != nullptr && widget() == board->clientArea();
    }

    StatusBarAccessible* statusBar() const {
        if (statusBar_ == nullptr && isSurface()) {
            // The registry owns it from here on; the destructor above lets it go.
            statusBar_ = new StatusBarAccessible(widget());
            QAccessible::registerAccessibleInterface(statusBar_);
        }
        return statusBar_;
    }

    // Made on the first question, once the window is whole: every label that the design places
    // on this container, in reading order, top to bottom, but the status bar's; then, on the
    // surface, the bricks left.
    const PaintedChildren& painted() const {
        const BoardWindow* board = boardOf(widget());
        if (made_ || board == nullptr) {
            return painted_;
        }
        made_ = true;
        const Form1& scene = board->shownScene();
        std::vector<SceneRef> refs;
        scene::forEachObject([&](const auto& entry) {
            if constexpr (LabelKinds::of<EntryElement<decltype(entry)>>) {
                if (containerWidget(*board, design::containerOf(entry.control)) == widget() &&
                    !inStatusBar(entry.control)) {
                    for (std::size_t i = 0; i < scene::elementCount(entry.control); ++i) {
                        refs.push_back({entry.control, static_cast<std::uint8_t>(i)});
                    }
                }
            }
        });
        std::stable_sort(refs.begin(), refs.end(), [&](SceneRef a, SceneRef b) {
            return labelIn(scene, a)->Top < labelIn(scene, b)->Top;
        });
        for (const SceneRef ref : refs) {
            painted_.add(new LabelAccessible(widget(), ref));
        }
        if (isSurface()) {
            painted_.add(new BricksLeftAccessible(widget()));
        }
        return painted_;
    }

    mutable PaintedChildren painted_;
    mutable bool made_ = false;
    mutable StatusBarAccessible* statusBar_ = nullptr;
    std::vector<std::pair<QPointer<QWidget>, bool>> shown_; // each widget of the tree, and whether told shown
};

// An option button: a radio button whose every action is a click, which asks the game to choose
// it; the window then shows the game's choice. Toggling the widget itself would not tell the game.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button().isChecked();
        state.pressed = button().isDown();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction() << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            if (widget()->isEnabled()) {
                button().click();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton& button() const { return *static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* boardFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const auto is = [&](const QMetaObject& meta) { return className == QLatin1String(meta.className()); };
    if (is(BoardSurface::staticMetaObject) || is(FrameWidget::staticMetaObject)) {
        return new ContainerAccessible(widget);
    }
    if (is(OptionWidget::staticMetaObject)) {
        return new OptionAccessible(widget);
    }
    return nullptr;
}

} // namespace

void install() {
    QAccessible::installFactory(boardFactory);
}

void nameClientArea(QWidget& clientArea) {
    clientArea.setAccessibleName(QStringLiteral("Board"));
}

void nameWidget(QWidget& widget, SceneRef ref, std::string_view caption) {
    QString name = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).trimmed();
    if (name.isEmpty()) {
        switch (ref.control) {
        case Ctl::plate:
            name = ref.index == 0 ? QStringLiteral("Bottom paddle") : QStringLiteral("Top paddle");
            break;
        case Ctl::Obj:
            name = QStringLiteral("Brick %1").arg(ref.index);
            break;
        default:
            break;
        }
    }
    widget.setAccessibleName(name);
}

void renewShown(const BoardWindow& window, const Sender& send) {
    if (!window.ready()) {
        return;
    }
    if (auto* surface =
            dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(window.clientArea()))) {
        surface->renewShownWidgets(send);
    }
}

void announce(const BoardWindow& window, const Sender& send) {
    if (!window.ready()) {
        return;
    }
    // Each container once, in the order of the first label on it.
    std::vector<QWidget*> containers;
    scene::forEachObject([&](const auto& entry) {
        if constexpr (LabelKinds::of<EntryElement<decltype(entry)>>) {
            QWidget* container = containerWidget(window, design::containerOf(entry.control));
            if (std::find(containers.begin(), containers.end(), container) == containers.end()) {
                containers.push_back(container);
            }
        }
    });
    for (QWidget* container : containers) {
        auto* accessible =
            dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(container));
        if (accessible == nullptr) {
            continue;
        }
        accessible->announce(send);
    }
}

} // namespace board_accessible
