#include "window/board_accessible.h"

#include "board/members.h"
#include "window/board_window.h"
#include "window/scene_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace board_accessible {

namespace {

BoardWindow* boardOf(const QWidget* widget) {
    return widget != nullptr ? qobject_cast<BoardWindow*>(widget->window()) : nullptr;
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

// A painted label as the window shows it: a label, or for the Exit label a button.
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
        return ref_.control == Ctl::Cmd_exitlb ? QAccessible::Button : QAccessible::StaticText;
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
        if (type == QAccessible::ActionInterface && ref_.control == Ctl::Cmd_exitlb) {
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
            board->pressExitLabel();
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

    // Made on the first question, once the window knows which frame this is.
    const std::vector<LabelAccessible*>& labels() const {
        if (made_) {
            return labels_;
        }
        const BoardWindow* board = boardOf(widget());
        const QWidget* powers = board != nullptr ? board->widgetOf({Ctl::Powers}) : nullptr;
        if (powers == nullptr) {
            return labels_; // the window is still being built
        }
        made_ = true;
        std::vector<SceneRef> refs;
        if (widget() == board->clientArea()) {
            const Form1& scene = board->shownScene();
            for (const SceneRef ref : design::WindowlessStack) {
                if (labelIn(scene, ref) != nullptr) {
                    refs.push_back(ref);
                }
            }
            // In reading order, top to bottom.
            std::stable_sort(refs.begin(), refs.end(), [&](SceneRef a, SceneRef b) {
                return labelIn(scene, a)->Top < labelIn(scene, b)->Top;
            });
        } else if (widget() == powers) {
            for (std::size_t k = 0; k < board->shownScene().Magics.size(); ++k) {
                refs.push_back({Ctl::Magics, static_cast<std::uint8_t>(k)});
            }
        }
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

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return button().text();
        }
        return QAccessibleWidget::text(t);
    }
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

void announce(const BoardWindow& window, const Sender& send) {
    for (QWidget* container : {window.clientArea(), window.widgetOf({Ctl::Powers})}) {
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
