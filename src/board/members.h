#pragma once

#include "board/design.h"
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

// clang-format off
inline constexpr std::tuple SceneObjects{
    object(Ctl::GScreen, "GScreen", &Form1::GScreen),
    object(Ctl::Shape1, "Shape1", &Form1::Shape1),
    object(Ctl::Shape2, "Shape2", &Form1::Shape2),
    object(Ctl::Shape3, "Shape3", &Form1::Shape3),
    object(Ctl::Shape4, "Shape4", &Form1::Shape4),
    object(Ctl::CCL, "CCL", &Form1::CCL),
    object(Ctl::Line1, "Line1", &Form1::Line1),
    object(Ctl::plate, "plate", &Form1::plate),
    object(Ctl::Obj, "Obj", &Form1::Obj),
    object(Ctl::ImgPrize, "ImgPrize", &Form1::ImgPrize),
    object(Ctl::TNT_Img, "TNT_Img", &Form1::TNT_Img),
    object(Ctl::Label2, "Label2", &Form1::Label2),
    object(Ctl::Label3, "Label3", &Form1::Label3),
    object(Ctl::Label4, "Label4", &Form1::Label4),
    object(Ctl::Label5, "Label5", &Form1::Label5),
    object(Ctl::Label7, "Label7", &Form1::Label7),
    object(Ctl::Cmd_exitlb, "Cmd_exitlb", &Form1::Cmd_exitlb),
    object(Ctl::Magics, "Magics", &Form1::Magics),
    object(Ctl::Powers, "Powers", &Form1::Powers),
    object(Ctl::Difficult_fm, "Difficult_fm", &Form1::Difficult_fm),
    object(Ctl::G_over_fm, "G_over_fm", &Form1::G_over_fm),
    object(Ctl::Complete_fm, "Complete_fm", &Form1::Complete_fm),
    object(Ctl::Options, "Options", &Form1::Options),
    object(Ctl::Cmd_Start, "Cmd_Start", &Form1::Cmd_Start),
    object(Ctl::Command2, "Command2", &Form1::Command2),
    object(Ctl::Command3, "Command3", &Form1::Command3),
    object(Ctl::Cmdlevel, "Cmdlevel", &Form1::Cmdlevel),
    object(Ctl::VB_Replay, "VB_Replay", &Form1::VB_Replay),
    object(Ctl::Cmd_Menu, "Cmd_Menu", &Form1::Cmd_Menu),
    object(Ctl::VB_Exit2, "VB_Exit2", &Form1::VB_Exit2),
};

// The members after the scene objects: the menu, the timers, the window's own settings and the state.
inline constexpr std::tuple OtherMembers{
    member("Vbf", &Form1::Vbf),
    member("VBNGame", &Form1::VBNGame),
    member("VBAbout", &Form1::VBAbout),
    member("VBHelp", &Form1::VBHelp),
    member("VBExit", &Form1::VBExit),
    member("Timer1", &Form1::Timer1),
    member("Timer2", &Form1::Timer2),
    member("Timer3", &Form1::Timer3),
    member("Caption", &Form1::Caption),
    member("KeyPreview", &Form1::KeyPreview),
    member("Key_Dir", &Form1::Key_Dir),
    member("Score", &Form1::Score),
    member("Key_Hold", &Form1::Key_Hold),
    member("Level_No", &Form1::Level_No),
    member("Speed_Max", &Form1::Speed_Max),
    member("Lives", &Form1::Lives),
    member("Ball_X", &Form1::Ball_X),
    member("Ball_Y", &Form1::Ball_Y),
    member("Ball_Step", &Form1::Ball_Step),
    member("Ball_Prev", &Form1::Ball_Prev),
    member("Play_Time", &Form1::Play_Time),
    member("Last_Sec", &Form1::Last_Sec),
    member("Power_On", &Form1::Power_On),
    member("Power_Time", &Form1::Power_Time),
    member("Hit_Down", &Form1::Hit_Down),
    member("Hit_Up", &Form1::Hit_Up),
    member("Lay_Top", &Form1::Lay_Top),
    member("Lay_Left", &Form1::Lay_Left),
};
// clang-format on

inline constexpr std::size_t ObjectCount = std::tuple_size_v<decltype(SceneObjects)>;

// Ctl numbers the scene objects in the table's order, so a Ctl is its object's place in it.
static_assert([] {
    return std::apply(
        [](const auto&... entry) {
            std::size_t k = 0;
            return ((static_cast<std::size_t>(entry.control) == k++) && ...);
        },
        SceneObjects);
}() && static_cast<std::size_t>(Ctl::VB_Exit2) + 1 == ObjectCount);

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
template <class M> constexpr std::string_view nameOf(M Form1::*member) {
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
