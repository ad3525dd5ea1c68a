/*
 * Carries changes from the live form to the window by comparing it with shown_, the copy last
 * drawn. sync() compares whole objects and posts a repaint, while syncAfterBeat() compares only
 * the properties its write table names and repaints at once. Both go through syncObjects, which
 * first updates the widgets of windowed objects, then lays out and measures the windowless ones,
 * and copies each handled object into shown_. lastRepaint_ gathers the areas to repaint during one
 * call. Painting reads shown_, so the copying has to be finished before the repaint.
 */
#include "window/scene_sync.h"

#include "board/members.h"
#include "window/board_accessible.h"
#include "window/board_menu.h"
#include "window/board_widgets.h"
#include "window/scene_widgets.h"

#include <string_view>
#include <type_traits>

namespace {

// What a sync applies to a widget, or prepares for painting, is written per property below; a new
// property of these kinds has to be added there.
static_assert(scene_check::propertyCount<PushButton>() == 9 &&
                  scene_check::propertyCount<PictureBox>() == 7 &&
                  scene_check::propertyCount<Frame>() == 10 &&
                  scene_check::propertyCount<OptionButton>() == 11,
              "a windowed kind has a new property: apply it in src/window/scene_sync.cpp");
// A label's text is laid out again when its Caption or font changes; the painting reads the rest.
static_assert(
    scene_check::propertyCount<Label>() == 13,
    "Label has a new property: lay it out in src/window/scene_sync.cpp or paint it in scene_art.cpp");

// Exact comparison of floats is enough, because the old value is a plain copy of an earlier one. A
// move of a single twip counts, even if the rounded pixel box stays the same.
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
    // The cast is unchecked: the widget kept for a PushButton has to be a SceneButton, and the
    // overloads below rely on the same match for their kinds.
    auto& button = static_cast<SceneButton&>(widget);
    applyFont(button, now, was, all, fonts);
    if (all || now.Caption != was.Caption) {
        button.setCaption(QString::fromStdString(now.Caption));
    }
    if (all || now.BackColor != was.BackColor) {
        button.setFace(art::colour(now.BackColor));
    }
    // Placed last, so that a button which becomes visible here already has its font, caption and
    // face.
    place(button, now, was, all);
}

void apply(QWidget& widget, const PictureBox& now, const PictureBox& was, bool all, art::Fonts& /*fonts*/) {
    // A paddle has no font or caption; the unused parameter keeps the signature alike, so that
    // syncWindowed can call any overload the same way.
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

// The caption a screen reader names a widget by; a paddle has none.
template <class T> std::string_view captionOf(const T& object) {
    // The result is a view into the object's own string, so it has to be used before that object
    // is overwritten.
    if constexpr (requires { object.Caption; }) {
        return object.Caption;
    } else {
        return {};
    }
}

} // namespace

// The drawn copy starts equal to the form, so the first sync needs all set: a comparison would
// find no difference and the widgets would not receive their values.
SceneSync::SceneSync(QWidget& window, const Form1& form, const BoardWidgets& widgets, BoardMenu& menu)
    : window_(window), form_(form), widgets_(widgets), menu_(menu), shown_(form) {}

void SceneSync::sync(bool all) {
    lastRepaint_ = QRegion();
    if (all || form_.Caption != shown_.Caption) {
        window_.setWindowTitle(QString::fromStdString(form_.Caption));
        shown_.Caption = form_.Caption;
    }
    // The menu is given shown_ while the objects in it still hold their old values; syncObjects
    // overwrites them next.
    menu_.sync(form_, shown_, all);
    syncObjects(nullptr, all);
    // A full sync gathers no areas, so it posts no repaint from here.
    if (!lastRepaint_.isEmpty()) {
        widgets_.surface().update(lastRepaint_);
    }
}

// The table has to name what the beat may write. A change it leaves out goes unnoticed until a
// named property of the same object differs too, or until sync() compares the whole object.
void SceneSync::syncAfterBeat(const tick_writes::Table& writes) {
    lastRepaint_ = QRegion();
    syncObjects(&writes, false);
    // A beat paints what it changed at once, rather than posting a repaint to the event loop:
    // one pass of the loop a beat, and the frame leaves as soon as it is drawn.
    if (!lastRepaint_.isEmpty()) {
        widgets_.surface().repaint(lastRepaint_);
    }
}

void SceneSync::syncObjects(const tick_writes::Table* writes, bool all) {
    // Most beats change nothing or little: each kind of object is compared in a loop of its own,
    // and only an object that differs from its drawn copy goes on to its widget.
    const auto differ = [&](Ctl control, const auto& now, const auto& was) {
        if (writes == nullptr) {
            return all || !(now == was);
        }
        // The entry belongs to the control, not to one element, so all elements of an array are
        // compared on the same properties.
        const tick_writes::Properties which = (*writes)[static_cast<std::size_t>(control)];
        return tick_writes::differIn(now, was, which);
    };
    const auto compared = [&](Ctl control) {
        // A zero entry means the beat writes nothing to this control, and its whole loop is
        // skipped.
        return writes == nullptr || (*writes)[static_cast<std::size_t>(control)] != 0;
    };
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        if constexpr (design::IsWindowed<T>) {
            if (!compared(entry.control)) {
                return;
            }
            const auto& now = form_.*entry.member;
            auto& was = shown_.*entry.member;
            using Elements = scene::Elements<std::remove_cvref_t<decltype(now)>>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                if (differ(entry.control, Elements::at(now, i), Elements::at(was, i))) {
                    const SceneRef ref{entry.control, static_cast<std::uint8_t>(i)};
                    // The pointer is used unchecked, so every windowed object needs its widget
                    // before the first sync.
                    syncWindowed(*widgets_.widgetOf(ref), ref, Elements::at(now, i), Elements::at(was, i),
                                 all);
                }
            }
        }
    });

    // After the windowed objects, so that a container's visibility is already the scene's.
    scene::forEachObject([&](const auto& entry) {
        using T = EntryElement<decltype(entry)>;
        if constexpr (design::IsWindowless<T>) {
            if (!compared(entry.control)) {
                return;
            }
            const auto& now = form_.*entry.member;
            auto& was = shown_.*entry.member;
            using Elements = scene::Elements<std::remove_cvref_t<decltype(now)>>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                if (!differ(entry.control, Elements::at(now, i), Elements::at(was, i))) {
                    continue;
                }
                art::LabelArt* text = nullptr;
                if constexpr (std::is_same_v<T, Label>) {
                    // Labels are numbered through all controls: if a control's first number is 6,
                    // its element 2 uses labelArt_[8]. For other kinds the pointer stays null and
                    // is not read.
                    text = &labelArt_[LabelSlots.first[static_cast<std::size_t>(entry.control)] + i];
                }
                syncWindowless(widgets_.containerOf(entry.control), Elements::at(now, i),
                               Elements::at(was, i), all, text);
            }
        }
    });
}

template <class T>
void SceneSync::syncWindowed(QWidget& widget, SceneRef ref, const T& now, T& was, bool all) {
    // What the widget covered before and covers now is painted again.
    const QWidget& surface = widgets_.surface();
    // Measured before apply, which may move or hide the widget. A paddle whose Left goes from 1500
    // to 1560 twips moves from pixel 100 to 104, and both boxes are added; one that becomes hidden
    // adds only its old box.
    if (!all && widget.isVisibleTo(&surface)) {
        lastRepaint_ += widgets_.inClient(widget);
    }
    apply(widget, now, was, all, fonts_);
    if (all || captionOf(now) != captionOf(was)) {
        board_accessible::nameWidget(widget, ref, captionOf(now));
    }
    if (!all && widget.isVisibleTo(&surface)) {
        lastRepaint_ += widgets_.inClient(widget);
    }
    // Copied last, since apply and the caption comparison above still need the old values.
    was = now;
}

template <class T>
void SceneSync::syncWindowless(QWidget& container, const T& now, T& was, bool all, art::LabelArt* text) {
    // For a label the area depends on the text as currently laid out, so the same call gives
    // another result once prepare has run.
    const auto area = [&](const T& object) {
        if constexpr (std::is_same_v<T, Label>) {
            return art::repaintArea(text->textRect(object), art::LabelMargin);
        } else {
            return art::repaintArea(object);
        }
    };
    // What falls outside its container, such as a prize below the field, is never painted.
    const QRect inside = container.rect();
    // Has to come before prepare: once a caption shrinks from 1000 to 0, the old width is gone and
    // the digits beyond the new text would not be repainted.
    const QRect before = !all && was.Visible ? area(was) & inside : QRect();
    if constexpr (std::is_same_v<T, Label>) {
        // A label that only moves, or changes in another property, keeps its layout and is merely
        // repainted.
        if (all || now.Caption != was.Caption || now.font != was.font) {
            text->prepare(now, fonts_);
        }
    }
    was = now;
    const QRect after = !all && now.Visible ? area(now) & inside : QRect();
    // Both are empty in a full sync, for an object that stays hidden and for one wholly outside
    // its container. The layout and the copy are already up to date by then.
    if (before.isEmpty() && after.isEmpty()) {
        return;
    }
    // A region rather than one enclosing box, so that an object which jumps far does not repaint
    // everything between its two places.
    QRegion dirty(before);
    dirty += after;
    const QWidget& surface = widgets_.surface();
    if (container.isVisibleTo(&surface)) {
        // From the container's pixels to the surface's: with a container at (50, 80), an area at
        // (10, 5) becomes one at (60, 85). Objects in a hidden container add nothing.
        lastRepaint_ += dirty.translated(container.mapTo(&surface, QPoint()));
    }
}

QRectF SceneSync::labelTextRect(SceneRef label) const {
    // Measured from the drawn copy, so it matches the label as painted, not a newer live value.
    // Each kind needs the same return type, hence the empty rectangle for anything but a label.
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
