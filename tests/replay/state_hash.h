#pragma once

#include "board/members.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// A hash of the whole board: every state member and every property of every scene object, with
// floating-point values taken as their bit patterns, so that two games hash alike only when they
// are alike to the last bit. Members and properties come in declaration order, from the board's
// own lists of them (scene::forEachMember, tie()).
class StateHash {
public:
    static std::uint64_t of(const Form1& f) {
        StateHash h;
        h.add(f);
        return h.value_;
    }

private:
    // 64-bit FNV-1a over the values' bytes, one value at a time.
    void byte(std::uint8_t b) {
        value_ ^= b;
        value_ *= 0x100000001B3ULL;
    }
    void word(std::uint64_t w, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            byte(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }
    void add(bool v) { byte(v ? 1 : 0); }
    void add(std::uint8_t v) { byte(v); }
    void add(std::int16_t v) { word(static_cast<std::uint16_t>(v), 2); }
    void add(int v) { word(static_cast<std::uint32_t>(v), 4); }
    void add(std::uint32_t v) { word(v, 4); }
    void add(float v) { word(std::bit_cast<std::uint32_t>(v), 4); }
    void add(double v) { word(std::bit_cast<std::uint64_t>(v), 8); }
    void add(std::string_view s) {
        word(s.size(), 4);
        for (const char c : s) {
            byte(static_cast<std::uint8_t>(c));
        }
    }
    template <typename E>
    requires std::is_enum_v<E>
    void add(E e) { word(static_cast<std::uint64_t>(e), 4); }
    void add(const std::string& s) { add(std::string_view(s)); }

    void add(const Form1& f) {
        scene::forEachMember([&](const auto& entry) {
            using M = typename std::remove_cvref_t<decltype(entry)>::type;
            using Elements = scene::Elements<M>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                addElement(Elements::at(f.*entry.member, i), entry.name);
            }
        });
    }

    // The recorded hashes were taken while a timer had an Interval (1 on every timer) and a font a
    // Charset (177 on the panels' captions, 178 on Powers and Next Level, else 0). Nothing ever
    // changed them, and the board no longer has them; the hash still takes their values at their
    // old places, the end of a timer and of an object with a font, so that those hashes hold.
    template <class T> void addElement(const T& element, std::string_view name) {
        scene::forEachProperty(element, [this](const auto& value) { this->add(value); });
        if constexpr (std::is_same_v<T, Timer>) {
            add(1);
        }
        if constexpr (requires { element.font; }) {
            const bool panel = name == "Difficult_fm" || name == "G_over_fm" || name == "Complete_fm";
            add(panel ? 177 : name == "Powers" || name == "Cmdlevel" ? 178 : 0);
        }
    }

    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};
