// The panels' buttons, the Exit label and the File menu: the commands that move the game
// from one phase to the next. Their set-up calls come in different orders on purpose: the order
// decides which procedure draws which random numbers, and whether the ball's width is set before
// the prizes are placed.

#include "board/form1.h"
#include "board/rules.h"
#include "levels/layouts.h"

#include <array>
#include <string>
#include <tuple>

namespace {

static_assert(rules::DifficultySpeeds.size() == std::tuple_size_v<decltype(Form1::Options)>,
              "a speed in rules::DifficultySpeeds (src/board/rules.h) for each option");

void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The program's name and its ornament, written as the code points they are made of.
std::string aboutText() {
    constexpr std::array<char32_t, 32> ornament{
        0x28, 0xAF, 0x60, 0xB7, 0x2E, 0xB8, 0xB8, 0x2E, 0xB7, 0x3E, 0x3E, '1',  '3',  '9',  '1',  '/',
        '1',  '0',  '/',  '2',  '9',  0x3C, 0x3C, 0xB7, 0x2E, 0xB8, 0xB8, 0x2E, 0xB7, 0xB4, 0xAF, 0x29};
    std::string text = "TwinBreak ";
    for (const char32_t c : ornament) {
        appendUtf8(text, c);
    }
    return text + "  ";
}

} // namespace

void Form1::Cmd_Start_Click() {
    int choice = -1;
    for (std::size_t k = 0; k < Options.size(); ++k) {
        if (Options[k].Value) {
            choice = static_cast<int>(k);
        }
    }
    if (choice >= 0) {
        Speed_Max = rules::DifficultySpeeds[static_cast<std::size_t>(choice)];
    }
    if (choice == -1) {
        platform_->MsgBox("Please Select Difficult Level", "Erorr Start");
        return;
    }
    Computing_Hits();
    Picture_Position();
    Random_Prize();
    Powers_Setting();
    plate[0].Visible = true;
    plate[1].Visible = true;
    CCL.Visible = true;
    Difficult_fm.Visible = false;
}

void Form1::Command2_Click() {
    Computing_Hits();
    Powers_Setting();
    Picture_Position();
    Random_Prize();
    G_over_fm.Visible = false;
    plate[0].Visible = true;
    plate[1].Visible = true;
    CCL.Visible = true;
    Timer1.Enabled = true;
    Key_Dir = 0;
    Label2.Caption = clockCaption(0, 0);
    Lives = rules::LivesAtStart;
    Score = 0;
}

void Form1::Command3_Click() {
    platform_->End();
}

void Form1::Cmdlevel_Click() {
    Score = 0;
    Lives = rules::LivesAtStart;
    Complete_fm.Visible = false;
    Timer1.Enabled = true;
    Level_No = static_cast<std::uint8_t>(Level_No + 1);
    if (Level_No > levels::LevelCount) {
        platform_->MsgBox("End of game", "");
        // The last level's ball flew on behind the box; a life it lost there is not level 1's.
        Lives = rules::LivesAtStart;
        Level_No = 1;
    }
    Label5.Caption = "Level:" + std::to_string(Level_No);
    loadLayout(Level_No);
    Label2.Caption = clockCaption(0, 0);
    Picture_Position();
    Computing_Hits();
    Random_Prize();
    Powers_Setting();
}

void Form1::VB_Replay_Click() {
    Timer1.Enabled = true;
    Timer2.Enabled = true;
    Complete_fm.Visible = false;
    Computing_Hits();
    Random_Prize();
    Picture_Position();
    Powers_Setting();
    Label2.Caption = clockCaption(0, 0);
    Lives = rules::LivesAtStart;
    Score = 0;
}

void Form1::VB_Exit2_Click() {
    platform_->End();
}

void Form1::VBNGame_Click() {
    Picture_Position();
    Random_Prize();
    Computing_Hits();
    Powers_Setting();
    Lives = rules::LivesAtStart;
    Timer2.Enabled = false;
    Timer3.Enabled = false;
    CCL.Visible = false;
    plate[0].Visible = false;
    plate[1].Visible = false;
    Score = 0;
    Ball_Prev[0] = 0;
    Ball_Prev[1] = 0;
    Difficult_fm.Visible = true;
    G_over_fm.Visible = false;
    Complete_fm.Visible = false;
    Label2.Caption = clockCaption(0, 0);
    for (auto& brick : Obj) {
        brick.Visible = false;
    }
}

void Form1::VBAbout_Click() {
    platform_->MsgBox(aboutText(), "About Message");
}

void Form1::VBExit_Click() {
    platform_->End();
}

void Form1::Cmd_exitlb_Click() {
    platform_->End();
}

// The press colours: each shows the press on its own control and does nothing else.
void Form1::Cmd_Start_MouseDown() {
    Cmd_Start.BackColor = colours::Green;
}
void Form1::Cmd_Start_MouseUp() {
    Cmd_Start.BackColor = colours::White;
}
void Form1::Command2_MouseDown() {
    Command2.BackColor = colours::Green;
}
void Form1::Command2_MouseUp() {
    Command2.BackColor = colours::White;
}
void Form1::Command3_MouseDown() {
    Command3.BackColor = colours::Green;
}
void Form1::Command3_MouseUp() {
    Command3.BackColor = colours::White;
}
void Form1::Cmdlevel_MouseDown() {
    Cmdlevel.BackColor = colours::Green;
}
void Form1::Cmdlevel_MouseUp() {
    Cmdlevel.BackColor = colours::White;
}
void Form1::VB_Exit2_MouseDown() {
    VB_Exit2.BackColor = colours::Black;
}
void Form1::VB_Exit2_MouseUp() {
    VB_Exit2.BackColor = colours::White;
}
void Form1::Cmd_exitlb_MouseDown() {
    Cmd_exitlb.ForeColor = colours::Green;
}
void Form1::Cmd_exitlb_MouseUp() {
    Cmd_exitlb.ForeColor = colours::White;
}
