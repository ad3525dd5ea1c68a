#include "window/board_accessible.h"

#include "board/clickables.h"
#include "board/members.h"
#include "window/board_window.h"
#include "window/scene_kinds.h"
#include "window/scene_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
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

// What a client can know of a painted label.
struct Seen {
    std::string caption;
    bool enabled = false;
    bool visible = false;
    QRect extents; // screen pixels

    bool operator==(const Seen&) const = default;
};

// A painted label as the window shows it: a label, or a button where the clickables table says so.
class LabelAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    LabelAccessible(QWidget* container, SceneRef ref) : container_(container), ref_(ref), told_(seen()) {}

    bool isValid() const override { return boardOf(container_) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return container_ ? container_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(container_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const Label* label = this->label();
        if (t != QAccessible::Name || label == nullptr) {
            return {};
        }
        return QString::fromStdString(label->Caption);
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override { return seen().extents; }
    QAccessible::Role role() const override {
        return isButton() ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        const Seen now = seen();
        QAccessible::State state;
        state.invisible = !now.visible;
        state.offscreen = !now.visible;
        state.disabled = !now.enabled;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && isButton()) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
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

private:
    bool isButton() const { return design::isClickTarget(ref_.control); }

    const Label* label() const {
        const BoardWindow* board = boardOf(container_);
        return board != nullptr ? labelIn(board->shownScene(), ref_) : nullptr;
    }

    Seen seen() const {
        const Label* label = this->label();
        if (label == nullptr) {
            return {};
        }
        Seen now{label->Caption, label->Enabled, label->Visible && container_->isVisible(), {}};
        if (now.visible) {
            // Where it is drawn: the text, cut by its container as the painting is.
            const QRect drawn = boardOf(container_)->labelTextRect(ref_).toAlignedRect() & container_->rect();
            now.extents = QRect(container_->mapToGlobal(drawn.topLeft()), drawn.size());
        }
        return now;
    }

    QPointer<QWidget> container_;
    SceneRef ref_;
    Seen told_;
};

// The board's surface or a frame: its widgets, then the labels painted on it.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    ~ContainerAccessible() override {
        for (LabelAccessible* label : labels_) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(label));
        }
    }
    ContainerAccessible(const ContainerAccessible&) = delete;
    ContainerAccessible& operator=(const ContainerAccessible&) = delete;

    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(labels().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < 0) {
            return nullptr;
        }
        if (index < widgets) {
            return QAccessibleWidget::child(index);
        }
        const auto& painted = labels();
        const auto k = static_cast<std::size_t>(index - widgets);
        return k < painted.size() ? painted[k] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& painted = labels();
        const auto found = std::find(painted.begin(), painted.end(), child);
        if (found != painted.end()) {
            return QAccessibleWidget::childCount() + static_cast<int>(found - painted.begin());
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    // Made on the first question, once the window is whole: every label that the design places
    // on this container, in reading order, top to bottom.
    const std::vector<LabelAccessible*>& labels() const {
        const BoardWindow* board = boardOf(widget());
        if (made_ || board == nullptr) {
            return labels_;
        }
        made_ = true;
        const Form1& scene = board->shownScene();
        std::vector<SceneRef> refs;
        scene::forEachObject([&](const auto& entry) {
            if constexpr (LabelKinds::of<EntryElement<decltype(entry)>>) {
                if (containerWidget(*board, design::containerOf(entry.control)) == widget()) {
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
            // The registry owns each interface from here on; the destructor above lets it go.
            auto* label = new LabelAccessible(widget(), ref);
            QAccessible::registerAccessibleInterface(label);
            labels_.push_back(label);
        }
        return labels_;
    }

private:
    mutable std::vector<LabelAccessible*> labels_;
    mutable bool made_ = false;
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
        for (LabelAccessible* label : accessible->labels()) {
            label->announce(send);
        }
    }
}

} // namespace board_accessible
