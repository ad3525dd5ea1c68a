/*
 * Turns mouse presses on the board's surface into the mouseDown, mouseUp and click handlers of
 * painted labels. A press finds the front label under the pointer and keeps it and the mouse
 * button in pressed_ and pressedWith_; the matching release clears both and runs that label's
 * handlers, wherever the pointer is by then. press() makes the same pair of events itself, so a
 * click without a mouse takes the same path.
 */
#include "window/label_buttons.h"

#include "board/clickables.h"
#include "window/board_input.h"
#include "window/scene_slots.h"
#include "window/scene_sync.h"
#include "window/scene_widgets.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

// Only the client area passes its presses on; a frame has no painted buttons.
static_assert(
    [] {
        bool onTheWindow = true;
        scene::forEachObject([&](const auto& entry) {
            if constexpr (LabelKinds::of<EntryElement<decltype(entry)>>) {
                onTheWindow = onTheWindow && !(design::isClickTarget(entry.control) &&
                                               design::containerOf(entry.control).has_value());
            }
        });
        return onTheWindow;
    }(),
    "a label in the clickables table lies on a frame: pass the frame's presses on in "
    "src/window/label_buttons.cpp");

// Null when the table gives the control no handlers; the callers then run nothing.
const design::Handlers* handlersOf(Ctl control) {
    for (const design::ClickTarget& target : design::ClickTargets) {
        if (target.control == control && target.handlers) {
            return &*target.handlers;
        }
    }
    return nullptr;
}

} // namespace

LabelButtons::LabelButtons(Form1& form, const SceneSync& scene, BoardSurface& surface, AroundHandler around)
    : form_(form), scene_(scene), surface_(surface), around_(std::move(around)) {
    surface_.setMouseHandlers([this](const QMouseEvent& e) { mousePress(e); },
                              [this](const QMouseEvent& e) { mouseRelease(e); });
}

std::optional<SceneRef> LabelButtons::buttonAt(QPointF at) const {
    // Front first, as they are stacked.
    for (const SceneRef ref : design::WindowlessStack) {
        if (!design::isClickTarget(ref.control)) {
            continue;
        }
        const bool takes = visitObject(
            ref,
            [](const auto& object) {
                // The stack can hold other kinds of object, and those answer no.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(object)>, Label>) {
                    return object.Visible && object.Enabled;
                } else {
                    return false;
                }
            },
            scene_.shown());
        // A label that is hidden, disabled or missed by the point does not shield those behind it:
        // the search goes on.
        if (takes && scene_.labelTextRect(ref).contains(at)) {
            return ref;
        }
    }
    return std::nullopt;
}

void LabelButtons::mousePress(const QMouseEvent& event) {
    if (pressedWith_ != Qt::NoButton) {
        return;
    }
    pressed_ = buttonAt(event.position());
    if (!pressed_) {
        return;
    }
    // Set only once a label is hit, so a press beside the labels leaves NoButton and its release
    // is ignored. Until the release, presses of other buttons are ignored too.
    pressedWith_ = event.button();
    around_([&] {
        if (const design::Handlers* handlers = handlersOf(pressed_->control)) {
            runHandler(form_, handlers->mouseDown);
        }
    });
}

void LabelButtons::mouseRelease(const QMouseEvent& event) {
    if (event.button() != pressedWith_) {
        return;
    }
    // Both are cleared before the handlers run, so one that runs an event loop of its own finds no
    // press still held.
    pressedWith_ = Qt::NoButton;
    const SceneRef released = *pressed_;
    pressed_.reset();
    around_([&] {
        if (const design::Handlers* handlers = handlersOf(released.control)) {
            runHandler(form_, handlers->mouseUp);
            // Any button presses and releases; only the primary button clicks, as on every desktop.
            if (event.button() == Qt::LeftButton && buttonAt(event.position()) == released) {
                // A release away from the label has run mouseUp but brings no click.
                runHandler(form_, handlers->click);
            }
        }
    });
}

void LabelButtons::press(SceneRef label) {
    if (pressedWith_ != Qt::NoButton) {
        return;
    }
    const QPointF at = scene_.labelTextRect(label).center();
    // Qt counts the button among those held at its press, but no longer at its release, hence the
    // separate argument.
    const auto mouse = [this, at](QEvent::Type type, Qt::MouseButtons held) {
        return QMouseEvent(type, at, surface_.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    };
    mousePress(mouse(QEvent::MouseButtonPress, Qt::LeftButton));
    if (pressedWith_ == Qt::NoButton) {
        return; // hidden or disabled: a click would not take either
    }
    // As long as a button's animated click holds it down, so that the press colour shows.
    constexpr int HeldMs = 100;
    // The surface is the timer's context, so the release is dropped if the surface goes first. It
    // lands on the point of the press, even if the label has moved since.
    QTimer::singleShot(HeldMs, &surface_,
                       [this, mouse] { mouseRelease(mouse(QEvent::MouseButtonRelease, {})); });
}
