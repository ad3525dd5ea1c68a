#pragma once

#include "board/design.h"
#include "board/members.h"

#include <type_traits>

// The window numbers the objects of the design's windowed kinds, whose widgets it keeps, and of
// the labels, whose laid-out text it keeps, from the scene table.
struct LabelKinds {
    template <class T> static constexpr bool of = std::is_same_v<T, Label>;
};
inline constexpr scene::Slots WindowedSlots = scene::slotsOf<design::WindowedKinds>();
inline constexpr scene::Slots LabelSlots = scene::slotsOf<LabelKinds>();

// The element type of a scene table entry: Label for Magics, PushButton for Obj.
template <class Entry>
using EntryElement = typename scene::Elements<typename std::remove_cvref_t<Entry>::type>::type;
