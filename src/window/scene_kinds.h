#pragma once

#include "board/members.h"

#include <type_traits>

// How the window shows each kind of scene object: as a widget of its own (windowed), or painted
// on the surface of its container (windowless). The labels, a windowless kind, also keep their
// laid-out text. Each list is numbered from the scene table.
struct WindowedKinds {
    template <class T>
    static constexpr bool of = std::is_same_v<T, PictureBox> || std::is_same_v<T, PushButton> ||
                               std::is_same_v<T, OptionButton> || std::is_same_v<T, Frame>;
};
struct WindowlessKinds {
    template <class T>
    static constexpr bool of = std::is_same_v<T, Shape> || std::is_same_v<T, Line> ||
                               std::is_same_v<T, Image> || std::is_same_v<T, Label>;
};
struct LabelKinds {
    template <class T> static constexpr bool of = std::is_same_v<T, Label>;
};
inline constexpr scene::Slots WindowedSlots = scene::slotsOf<WindowedKinds>();
inline constexpr scene::Slots LabelSlots = scene::slotsOf<LabelKinds>();

// The element type of a scene table entry: Label for Magics, PushButton for Obj.
template <class Entry>
using EntryElement = typename scene::Elements<typename std::remove_cvref_t<Entry>::type>::type;

// An object of a kind in neither list would never be synced or drawn.
static_assert(
    [] {
        bool once = true;
        scene::forEachObject([&](const auto& entry) {
            using T = EntryElement<decltype(entry)>;
            once = once && (WindowedKinds::of<T> != WindowlessKinds::of<T>);
        });
        return once;
    }(),
    "every kind of scene object must be windowed or windowless, not both: add it to one list in "
    "src/window/scene_kinds.h, with its setter in scene_sync.cpp or its painting in scene_painter.cpp");
