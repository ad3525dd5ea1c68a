#pragma once

#include <cstdint>
#include <string>

class PushButton;

// Everything the game needs from outside: the clock, the random generator, message boxes,
// program end and the focus. The window layer supplies the real services; tests script them.
class Platform {
public:
    virtual ~Platform() = default;
    virtual float SecondsSinceMidnight() = 0;
    virtual std::uint8_t SecondOfMinute() = 0; // 0..59
    virtual float Rnd() = 0;                   // uniform in [0, 1)
    virtual void Randomize(float seed) = 0;
    virtual void MsgBox(const std::string& text, const std::string& title) = 0; // "" = the program's title
    virtual void End() = 0; // ends the program; the game does nothing after it
    virtual void SetFocus(const PushButton& button) = 0;
};
