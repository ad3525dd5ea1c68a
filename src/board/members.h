#pragma once

#include "board/ctl.h"
#include "board/form1.h"

#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// Form1's members as data, written once: every scene object with its Ctl, then every other
// member, each with its design name, in declaration order. The window's sync, the replay hash, the
// invariants and the tests walk these lists instead of naming the members again.
namespace scene {

template <class M> struct Member {
    using type = M;
    std::string_view name;
    M Form1::*member;
};

template <class M> struct Object {
    using type = M;
    Ctl control;
    std::string_view name;
    M Form1::*member;
};

template <class M> constexpr Object<M> object(Ctl control, std::string_view name, M Form1::*member) {
    return {control, name, member};
}

template <class M> constexpr Member<M> member(std::string_view name, M Form1::*member) {
    return {name, member};
}

// A member is one object or a control array of them.
template <class M> struct Elements {
    using type = M;
    static constexpr std::size_t count = 1;
    static M& at(M& m, std::size_t /*i*/) { return m; }
    static const M& at(const M& m, std::size_t /*i*/) { return m; }
};
template <class T, std::size_t N> struct Elements<std::array<T, N>> {
    using type = T;
    static constexpr std::size_t count = N;
    static T& at(std::array<T, N>& a, std::size_t i) { return a[i]; }
    static const T& at(const std::array<T, N>& a, std::size_t i) { return a[i]; }
};

// The stringizing macros write each name once: the object's Ctl, its design name and its member
// come from that one token. The explicit type lets a member of Form1Members stand as Form1's.
#define TWINBREAK_OBJECT(name) object<decltype(Form1::name)>(Ctl::name, #name, &Form1::name),
#define TWINBREAK_MEMBER(name) member<decltype(Form1::name)>(#name, &Form1::name),

inline constexpr std::tuple SceneObjects{TWINBREAK_SCENE_OBJECTS(TWINBREAK_OBJECT)};

// The members after the scene objects: the menu, the timers, the window's own settings and the state.
// clang-format off
inline constexpr std::tuple OtherMembers{
    TWINBREAK_MEMBER(Vbf)
    TWINBREAK_MEMBER(VBNGame)
    TWINBREAK_MEMBER(VBAbout)
    TWINBREAK_MEMBER(VBHelp)
    TWINBREAK_MEMBER(VBExit)
    TWINBREAK_MEMBER(Timer1)
    TWINBREAK_MEMBER(Timer2)
    TWINBREAK_MEMBER(Timer3)
    TWINBREAK_MEMBER(Caption)
    TWINBREAK_MEMBER(KeyPreview)
    TWINBREAK_MEMBER(Key_Dir)
    TWINBREAK_MEMBER(Score)
    TWINBREAK_MEMBER(Key_Hold)
    TWINBREAK_MEMBER(Level_No)
    TWINBREAK_MEMBER(Speed_Max)
    TWINBREAK_MEMBER(Lives)
    TWINBREAK_MEMBER(Ball_X)
    TWINBREAK_MEMBER(Ball_Y)
    TWINBREAK_MEMBER(Ball_Step)
    TWINBREAK_MEMBER(Ball_Prev)
    TWINBREAK_MEMBER(Play_Time)
    TWINBREAK_MEMBER(Last_Sec)
    TWINBREAK_MEMBER(Power_On)
    TWINBREAK_MEMBER(Power_Time)
    TWINBREAK_MEMBER(Hit_Down)
    TWINBREAK_MEMBER(Hit_Up)
    TWINBREAK_MEMBER(Lay_Top)
    TWINBREAK_MEMBER(Lay_Left)
};
// clang-format on

#undef TWINBREAK_MEMBER
#undef TWINBREAK_OBJECT

inline constexpr std::size_t ObjectCount = std::tuple_size_v<decltype(SceneObjects)>;

// Form1Members has exactly the members the two lists name, and Form1 no data of its own but its
// platform. Together with the test that the lists follow the declaration order, every member is
// named once and so reaches the replay hash.
static_assert(scene_check::propertyCount<Form1Members>() ==
                  ObjectCount + std::tuple_size_v<decltype(OtherMembers)>,
              "every member of Form1Members (src/board/form1.h) must be listed: a scene object in "
              "src/board/ctl.h, any other member in OtherMembers (src/board/members.h)");
static_assert(sizeof(Form1) == sizeof(Form1Members) + sizeof(PlatformLink),
              "Form1 (src/board/form1.h) declares no data member: add it to Form1Members");

// fn(entry) for each scene object, in declaration order.
template <class Fn> constexpr void forEachObject(Fn&& fn) {
    std::apply([&](const auto&... entry) { (fn(entry), ...); }, SceneObjects);
}

// fn(entry) for every member of Form1 but its platform, in declaration order; entry.name and
// entry.member are set for each.
template <class Fn> constexpr void forEachMember(Fn&& fn) {
    forEachObject(fn);
    std::apply([&](const auto&... entry) { (fn(entry), ...); }, OtherMembers);
}

// The design name of a scene object, and of any other member.
constexpr std::string_view nameOf(Ctl control) {
    std::string_view name;
    forEachObject([&](const auto& entry) {
        if (entry.control == control) {
            name = entry.name;
        }
    });
    return name;
}
// A pointer to a member names Form1Members, where the member is declared, or Form1 once
// converted: both are taken.
template <class M, class C>
requires std::is_base_of_v<C, Form1>
constexpr std::string_view nameOf(M C::*member) {
    std::string_view name;
    forEachMember([&](const auto& entry) {
        if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(entry)>::type, M>) {
            if (entry.member == member) {
                name = entry.name;
            }
        }
    });
    return name;
}

// How many elements each scene object has, by Ctl: its array's size, or 1.
inline constexpr std::array<std::size_t, ObjectCount> ElementCounts = [] {
    std::array<std::size_t, ObjectCount> counts{};
    std::size_t k = 0;
    forEachObject([&](const auto& entry) {
        counts[k++] = Elements<typename std::remove_cvref_t<decltype(entry)>::type>::count;
    });
    return counts;
}();
constexpr std::size_t elementCount(Ctl control) {
    return ElementCounts.at(static_cast<std::size_t>(control));
}

// fn(property) for each property of a scene object, each element of an array, or the value itself.
template <class T, class Fn> void forEachProperty(T& value, Fn&& fn) {
    if constexpr (requires { value.tie(); }) {
        std::apply([&](auto&... property) { (forEachProperty(property, fn), ...); }, value.tie());
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        for (auto& element : value) {
            forEachProperty(element, fn);
        }
    } else {
        fn(value);
    }
}

// Numbers the elements of the scene objects whose kind Picks::of<T> picks, one after another in
// the table's order: first[c] is where the elements of object c begin, count how many there are.
inline constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();
struct Slots {
    std::array<std::size_t, ObjectCount> first{};
    std::size_t count = 0;
};
template <class Picks> constexpr Slots slotsOf() {
    Slots numbering;
    std::size_t k = 0;
    forEachObject([&](const auto& entry) {
        using M = typename std::remove_cvref_t<decltype(entry)>::type;
        if constexpr (Picks::template of<typename Elements<M>::type>) {
            numbering.first[k] = numbering.count;
            numbering.count += Elements<M>::count;
        } else {
            numbering.first[k] = NoSlot;
        }
        ++k;
    });
    return numbering;
}

// Calls fn(std::integral_constant<std::size_t, K>{}, index) for the object that ref names, K being
// its place in SceneObjects, and returns what fn returns (nothing, or a value type); a ref that
// names no object throws.
template <class Fn> decltype(auto) visitEntry(SceneRef ref, Fn&& fn) {
    const auto k = static_cast<std::size_t>(ref.control);
    if (k >= ObjectCount || ref.index >= ElementCounts[k]) {
        throw std::out_of_range("scene object");
    }
    const std::size_t index = ref.index;
    using Result = decltype(fn(std::integral_constant<std::size_t, 0>{}, index));
    // A chain of comparisons with every call inlined: as cheap as a switch, unlike a table of
    // function pointers.
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
        if constexpr (std::is_void_v<Result>) {
            static_cast<void>(
                ((k == K && (fn(std::integral_constant<std::size_t, K>{}, index), true)) || ...));
        } else {
            Result result{};
            static_cast<void>(
                ((k == K && (result = fn(std::integral_constant<std::size_t, K>{}, index), true)) || ...));
            return result;
        }
    }
    (std::make_index_sequence<ObjectCount>{});
}

// The element of board's object K.
template <std::size_t K, class Board> auto& element(Board& board, std::size_t index) {
    using M = typename std::tuple_element_t<K, std::remove_const_t<decltype(SceneObjects)>>::type;
    return Elements<M>::at(board.*std::get<K>(SceneObjects).member, index);
}

} // namespace scene

// Calls fn with the object that ref names, taken from every board given, so that the same
// object of a live board and of its last drawn copy can be compared in one call.
template <class Fn, class... Boards> decltype(auto) visitObject(SceneRef ref, Fn&& fn, Boards&... boards) {
    return scene::visitEntry(
        ref, [&]<std::size_t K>(std::integral_constant<std::size_t, K>, std::size_t i) -> decltype(auto) {
            return fn(scene::element<K>(boards, i)...);
        });
}
