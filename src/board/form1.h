#pragma once

#include "board/platform.h"
#include "board/scene.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

// The board: every scene object and every state variable of the game, and every handler and
// procedure that acts on them. Handlers are defined in the folder of their subsystem.
class Form1 {
public:
    explicit Form1(Platform& platform); // the design state, before Form_Load

    // Scene, with the design values set by the constructor (board/design.cpp).
    Shape GScreen, Shape1, Shape2, Shape3, Shape4, CCL;
    Line Line1;
    std::array<PictureBox, 2> plate;
    std::array<PushButton, 53> Obj;
    std::array<Image, 5> ImgPrize;
    std::array<Image, 3> TNT_Img;
    Label Label2, Label3, Label4, Label5, Label7, Cmd_exitlb;
    std::array<Label, 5> Magics;
    Frame Powers, Difficult_fm, G_over_fm, Complete_fm;
    std::array<OptionButton, 4> Options;
    PushButton Cmd_Start, Command2, Command3, Cmdlevel, VB_Replay, Cmd_Menu, VB_Exit2;
    MenuItem Vbf, VBNGame, VBAbout, VBHelp, VBExit;
    Timer Timer1, Timer2, Timer3;
    std::string Caption;     // the window's caption
    bool KeyPreview = false; // the form sees every key before the focused control

    // State. Each is zero when the board is created, unless Form_Load sets it.
    std::uint8_t Key_Dir = 0;
    std::int16_t Score = 0;
    std::int16_t Key_Hold = 0;
    std::uint8_t Level_No = 0;
    std::uint8_t Speed_Max = 0;
    std::uint8_t Lives = 0;
    float Ball_X = 0;
    float Ball_Y = 0;
    std::array<std::int16_t, 2> Ball_Step{};
    std::array<float, 2> Ball_Prev{};
    std::array<std::uint8_t, 2> Play_Time{};
    std::array<std::uint8_t, 2> Last_Sec{};
    std::array<std::uint8_t, std::tuple_size_v<decltype(Magics)>> Power_On{};
    std::array<std::uint8_t, std::tuple_size_v<decltype(Magics)>> Power_Time{};
    std::array<double, std::tuple_size_v<decltype(Obj)>> Hit_Down{};
    std::array<double, std::tuple_size_v<decltype(Obj)>> Hit_Up{};
    std::array<std::array<float, 11>, std::tuple_size_v<decltype(Obj)>> Lay_Top{};
    std::array<std::array<float, 11>, std::tuple_size_v<decltype(Obj)>> Lay_Left{};

    // Start-up.
    void Form_Load();

    // The play loop.
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Beat(); // the enabled ticks, Timer1 then Timer2 then Timer3

    // The keyboard.
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift);

    // Panels, the Exit label and the menu.
    void Cmd_Start_Click();
    void Cmd_Start_MouseDown();
    void Cmd_Start_MouseUp();
    void Command2_Click();
    void Command2_MouseDown();
    void Command2_MouseUp();
    void Command3_Click();
    void Command3_MouseDown();
    void Command3_MouseUp();
    void Cmdlevel_Click();
    void Cmdlevel_MouseDown();
    void Cmdlevel_MouseUp();
    void VB_Replay_Click();
    void VB_Exit2_Click();
    void VB_Exit2_MouseDown();
    void VB_Exit2_MouseUp();
    void Cmd_exitlb_Click();
    void Cmd_exitlb_MouseDown();
    void Cmd_exitlb_MouseUp();
    void VBNGame_Click();
    void VBAbout_Click();
    void VBExit_Click();

    // What the toolkit itself does when the player chooses an option button: the four form one group.
    void chooseOption(std::size_t index);

    // Procedures.
    void Picture_Position();
    void Computing_Hits();
    void Random_Prize();
    void Powers_Setting();
    void Tnt_img_Setting();
    void TnT_Process();
    void Lvl_1();
    void Lvl_2();
    void Lvl_3();
    void Lvl_4();
    void Lvl_5();
    void Lvl_6();
    void Lvl_7();

private:
    // The step draws: a positive step of 35 to Speed_Max - 1, or a negative one of -Speed_Max
    // to -35. Computed in double so that a draw just below 1 never rounds up past its bound.
    std::int16_t drawStep(bool negative);
    void loadLayout(int level);
    void dropBomb(); // the F5 branch of the key-down

    // The ball tick's steps, in the order it runs them.
    void showLivesAndScore();
    void drivePaddles();
    void moveBall();
    void bounceOffSideWalls();
    void bounceOffPaddles();
    void bounceOffEdgesAsWalls();
    void takeALifeIfLost();
    void endTheGameIfNoLifeIsLeft();

    Platform* platform_;
};
