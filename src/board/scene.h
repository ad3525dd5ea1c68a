#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

// The board's scene objects as plain values, with the toolkit's property names. Places and
// sizes are single-precision twips in the client coordinates of their container (the window or
// a frame). Only the properties the game or its drawing needs are here.
//
// Each type lists its properties once more in tie(), in declaration order: the replay hash, the
// invariants and the tests walk that list. The checks at the end of this file fail to compile
// when a property is missing from it.

// 0x00BBGGRR; a value 0x800000nn names system colour nn, resolved only when drawn.
using Colour = std::uint32_t;

namespace colours {
inline constexpr Colour Black = 0x00000000;
inline constexpr Colour Red = 0x000000FF;
inline constexpr Colour Green = 0x0000FF00;
inline constexpr Colour White = 0x00FFFFFF;
inline constexpr Colour MenuText = 0x80000007;
inline constexpr Colour WindowText = 0x80000008;
inline constexpr Colour HighlightText = 0x8000000E;
inline constexpr Colour ButtonFace = 0x8000000F;
inline constexpr Colour ButtonText = 0x80000012;

constexpr bool isSystem(Colour c) {
    return (c & 0xFFFFFF00u) == 0x80000000u;
}
} // namespace colours

struct Font {
    std::string Name = "MS Sans Serif";
    float Size = 8.25F; // points
    bool Bold = false;
    bool Italic = false;

    bool operator==(const Font&) const = default;
    constexpr auto tie() const { return std::tie(Name, Size, Bold, Italic); }
};

enum class ShapeKind : std::uint8_t { Rectangle, Oval };
enum class Alignment : std::uint8_t { Left, Centre };

struct Shape {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    ShapeKind Kind = ShapeKind::Rectangle;
    bool FillSolid = false; // false: outline only
    Colour FillColor = colours::Black;
    Colour BorderColor = colours::WindowText;
    int BorderWidth = 1; // pixels

    bool operator==(const Shape&) const = default;
    constexpr auto tie() const {
        return std::tie(Left, Top, Width, Height, Visible, Kind, FillSolid, FillColor, BorderColor,
                        BorderWidth);
    }
};

struct Line {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = true;
    Colour BorderColor = colours::WindowText;
    int BorderWidth = 1; // pixels

    bool operator==(const Line&) const = default;
    constexpr auto tie() const { return std::tie(X1, Y1, X2, Y2, Visible, BorderColor, BorderWidth); }
};

// A picture box with the default sunken 3-D border; the paddles.
struct PictureBox {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    Colour BackColor = colours::ButtonFace;

    bool operator==(const PictureBox&) const = default;
    constexpr auto tie() const { return std::tie(Left, Top, Width, Height, Visible, Enabled, BackColor); }
};

// A push button of the graphical style: its face is painted in BackColor.
class PushButton {
public:
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    std::string Caption;
    Colour BackColor = colours::ButtonFace;
    Font font;

    bool operator==(const PushButton&) const = default;
    constexpr auto tie() const {
        return std::tie(Left, Top, Width, Height, Visible, Enabled, Caption, BackColor, font);
    }
};

struct Label {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    std::string Caption;
    Colour ForeColor = colours::ButtonText;
    Colour BackColor = colours::ButtonFace;
    bool Transparent = true; // only the text is drawn
    Alignment alignment = Alignment::Left;
    bool AutoSize = true;
    Font font;

    bool operator==(const Label&) const = default;
    constexpr auto tie() const {
        return std::tie(Left, Top, Width, Height, Visible, Enabled, Caption, ForeColor, BackColor,
                        Transparent, alignment, AutoSize, font);
    }
};

struct OptionButton {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    std::string Caption;
    bool Value = false;
    Colour BackColor = colours::ButtonFace;
    Colour ForeColor = colours::ButtonText;
    Font font;

    bool operator==(const OptionButton&) const = default;
    constexpr auto tie() const {
        return std::tie(Left, Top, Width, Height, Visible, Enabled, Caption, Value, BackColor, ForeColor,
                        font);
    }
};

struct Frame {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    std::string Caption;
    Colour BackColor = colours::ButtonFace;
    Colour ForeColor = colours::ButtonText;
    Font font;

    bool operator==(const Frame&) const = default;
    constexpr auto tie() const {
        return std::tie(Left, Top, Width, Height, Visible, Enabled, Caption, BackColor, ForeColor, font);
    }
};

enum class Picture : std::uint8_t { None, WidePlate, StrongPlate, HugeBall, SuperBall, TnT, Bomb };

// A picture stretched to fill its box.
struct Image {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    Picture picture = Picture::None;

    bool operator==(const Image&) const = default;
    constexpr auto tie() const { return std::tie(Left, Top, Width, Height, Visible, picture); }
};

struct Timer {
    bool Enabled = false;

    bool operator==(const Timer&) const = default;
    constexpr auto tie() const { return std::tie(Enabled); }
};

struct MenuItem {
    std::string Caption;
    std::string Shortcut; // "Ctrl+N", or empty
    bool Visible = true;
    bool Enabled = true;

    bool operator==(const MenuItem&) const = default;
    constexpr auto tie() const { return std::tie(Caption, Shortcut, Visible, Enabled); }
};

namespace scene_check {

// Converts to any property's type, so that T{AnyProperty{}, ...} tells how many properties T has.
struct AnyProperty {
    template <class T> operator T() const; // NOLINT(google-explicit-constructor)
};

template <class T, std::size_t... I> constexpr bool initialisableWith(std::index_sequence<I...> /*unused*/) {
    return requires {
        T{(static_cast<void>(I), AnyProperty{})...};
    };
}

template <class T, std::size_t N = 0> constexpr std::size_t propertyCount() {
    if constexpr (initialisableWith<T>(std::make_index_sequence<N + 1>{})) {
        return propertyCount<T, N + 1>();
    } else {
        return N;
    }
}

template <class T> constexpr bool tiesEveryProperty() {
    return propertyCount<T>() == std::tuple_size_v<decltype(std::declval<const T&>().tie())>;
}

static_assert(tiesEveryProperty<Font>() && tiesEveryProperty<Shape>() && tiesEveryProperty<Line>() &&
                  tiesEveryProperty<PictureBox>() && tiesEveryProperty<PushButton>() &&
                  tiesEveryProperty<Label>() && tiesEveryProperty<OptionButton>() &&
                  tiesEveryProperty<Frame>() && tiesEveryProperty<Image>() && tiesEveryProperty<Timer>() &&
                  tiesEveryProperty<MenuItem>(),
              "every property of a scene type is in its tie() (src/board/scene.h)");

} // namespace scene_check
