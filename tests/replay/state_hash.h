#pragma once

#include "board/form1.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

// A hash of the whole board: every state member and every property of every scene object, with
// floating-point values taken as their bit patterns, so that two games hash alike only when they
// are alike to the last bit. A property added to the scene must be added here too.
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
    template <typename T, std::size_t N> void add(const std::array<T, N>& a) {
        for (const T& v : a) {
            add(v);
        }
    }

    void add(const Font& v) {
        add(std::string_view(v.Name));
        add(v.Size);
        add(v.Bold);
        add(v.Italic);
        add(v.Charset);
    }
    void add(const Shape& v) {
        place(v);
        add(v.Visible);
        add(v.Kind);
        add(v.FillSolid);
        add(v.FillColor);
        add(v.BorderColor);
        add(v.BorderWidth);
    }
    void add(const Line& v) {
        add(v.X1);
        add(v.Y1);
        add(v.X2);
        add(v.Y2);
        add(v.Visible);
        add(v.BorderColor);
        add(v.BorderWidth);
    }
    void add(const PictureBox& v) {
        place(v);
        add(v.Visible);
        add(v.Enabled);
        add(v.BackColor);
    }
    void add(const PushButton& v) {
        place(v);
        add(v.Visible);
        add(v.Enabled);
        add(std::string_view(v.Caption));
        add(v.BackColor);
        add(v.font);
    }
    void add(const Label& v) {
        place(v);
        add(v.Visible);
        add(v.Enabled);
        add(std::string_view(v.Caption));
        add(v.ForeColor);
        add(v.BackColor);
        add(v.Transparent);
        add(v.alignment);
        add(v.AutoSize);
        add(v.font);
    }
    void add(const OptionButton& v) {
        place(v);
        add(v.Visible);
        add(v.Enabled);
        add(std::string_view(v.Caption));
        add(v.Value);
        add(v.BackColor);
        add(v.ForeColor);
        add(v.font);
    }
    void add(const Frame& v) {
        place(v);
        add(v.Visible);
        add(v.Enabled);
        add(std::string_view(v.Caption));
        add(v.BackColor);
        add(v.ForeColor);
        add(v.font);
    }
    void add(const Image& v) {
        place(v);
        add(v.Visible);
        add(v.picture);
    }
    void add(const Timer& v) {
        add(v.Enabled);
        add(v.Interval);
    }
    void add(const MenuItem& v) {
        add(std::string_view(v.Caption));
        add(std::string_view(v.Shortcut));
        add(v.Visible);
        add(v.Enabled);
    }
    template <typename T> void place(const T& v) {
        add(v.Left);
        add(v.Top);
        add(v.Width);
        add(v.Height);
    }

    void add(const Form1& f) {
        for (const Shape* s : {&f.GScreen, &f.Shape1, &f.Shape2, &f.Shape3, &f.Shape4, &f.CCL}) {
            add(*s);
        }
        add(f.Line1);
        add(f.plate);
        add(f.Obj);
        add(f.ImgPrize);
        add(f.TNT_Img);
        for (const Label* l : {&f.Label2, &f.Label3, &f.Label4, &f.Label5, &f.Label7, &f.Cmd_exitlb}) {
            add(*l);
        }
        add(f.Magics);
        for (const Frame* p : {&f.Powers, &f.Difficult_fm, &f.G_over_fm, &f.Complete_fm}) {
            add(*p);
        }
        add(f.Options);
        for (const PushButton* b :
             {&f.Cmd_Start, &f.Command2, &f.Command3, &f.Cmdlevel, &f.VB_Replay, &f.Cmd_Menu, &f.VB_Exit2}) {
            add(*b);
        }
        for (const MenuItem* m : {&f.Vbf, &f.VBNGame, &f.VBAbout, &f.VBHelp, &f.VBExit}) {
            add(*m);
        }
        for (const Timer* t : {&f.Timer1, &f.Timer2, &f.Timer3}) {
            add(*t);
        }
        add(std::string_view(f.Caption));
        add(f.KeyPreview);

        add(f.Key_Dir);
        add(f.Score);
        add(f.Key_Hold);
        add(f.Level_No);
        add(f.Speed_Max);
        add(f.Lives);
        add(f.Ball_X);
        add(f.Ball_Y);
        add(f.Ball_Step);
        add(f.Ball_Prev);
        add(f.Play_Time);
        add(f.Last_Sec);
        add(f.Power_On);
        add(f.Power_Time);
        add(f.Hit_Down);
        add(f.Hit_Up);
        add(f.Lay_Top);
        add(f.Lay_Left);
    }

    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};
