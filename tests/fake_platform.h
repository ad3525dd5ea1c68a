#pragma once

#include "board/form1.h"
#include "board/platform.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A platform whose clock and random draws the test scripts, and which records what the game asks of it.
class FakePlatform : public Platform {
public:
    struct Message {
        std::string text;
        std::string title;
    };

    float seconds = 43200.0F;              // seconds since midnight
    std::uint8_t second = 0;               // second of the minute, when no script is queued
    std::deque<std::uint8_t> secondScript; // consumed one per read, before `second`
    std::deque<float> draws;               // consumed one per draw; then `defaultDraw`
    float defaultDraw = 0.5F;
    std::vector<float> seeds;
    std::vector<Message> messages;
    std::vector<const PushButton*> focused;
    int drawCount = 0;
    int ends = 0;

    float SecondsSinceMidnight() override { return seconds; }
    std::uint8_t SecondOfMinute() override {
        if (!secondScript.empty()) {
            second = secondScript.front();
            secondScript.pop_front();
        }
        return second;
    }
    float Rnd() override {
        ++drawCount;
        if (draws.empty()) {
            return defaultDraw;
        }
        const float r = draws.front();
        draws.pop_front();
        return r;
    }
    void Randomize(float seed) override { seeds.push_back(seed); }
    void MsgBox(const std::string& text, const std::string& title) override {
        messages.push_back({text, title});
    }
    void End() override { ++ends; }
    void SetFocus(const PushButton& button) override { focused.push_back(&button); }
};

// A loaded board on a fake platform, the starting point of most game tests.
struct Board {
    FakePlatform platform;
    Form1 form{platform};

    Board() { form.Form_Load(); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
};
