#pragma once

#include "board/platform.h"
#include "board/scene.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

// Every scene object and every state variable of the game, as plain public members of Form1.
// They are an aggregate of their own so that board/members.h can count them at compile time: its
// lists, which the replay hash, the sync and the invariants walk, must name every one, in this
// order. A new member is listed there (a scene object in board/ctl.h) or the build stops.
struct Form1Members {
    // Scene, with the design values set by Form1's constructor (board/design.cpp). Positions are
    // twips in the window's client area, or in the frame that holds the object.
    Shape GScreen; // the play field; its edges are the walls and the lines where a ball is lost
    Shape Shape1;  // left wall strip (scenery)
    Shape Shape2;  // top strip (scenery)
    Shape Shape3;  // right wall strip (scenery)
    Shape Shape4;  // bottom strip (scenery)
    Shape CCL;     // the ball
    Line Line1;    // the rule between the side panel's counters and the Powers frame
    std::array<PictureBox, 2> plate;     // the paddles: (0) bottom, moved by the arrows; (1) top, follows it
    std::array<PushButton, 53> Obj;      // the bricks; a hidden brick is a broken one
    std::array<Image, 5> ImgPrize;       // the prizes, one per power k, lying under bricks until they fall
    std::array<Image, 3> TNT_Img;        // the TNT bombs that F5 drops; the third sets all three off
    Label Label2;                        // the play clock, "Time:mm:ss"
    Label Label3;                        // the lives, "Life:n"
    Label Label4;                        // the score, "Score:n"
    Label Label5;                        // the level, "Level:n"
    Label Label7;                        // "Pause", shown while the game is paused
    Label Cmd_exitlb;                    // the "Exit" label, which serves as a button
    std::array<Label, 5> Magics;         // the power labels; enabled while power k may be triggered
    Frame Powers;                        // the side panel's frame around Magics
    Frame Difficult_fm;                  // the difficulty panel, shown at start and after New Game
    Frame G_over_fm;                     // the game-over panel, "Game Over Continue?"
    Frame Complete_fm;                   // the level-complete panel, "Congratulation!"
    std::array<OptionButton, 4> Options; // the difficulties Easy, Medium, Hard, Very Hard
    PushButton Cmd_Start;                // "Start", on the difficulty panel
    PushButton Command2;                 // "Yes", on the game-over panel: the level again, with three lives
    PushButton Command3;                 // "No", on the game-over panel: ends the program
    PushButton Cmdlevel;                 // "Next Level", on the level-complete panel
    PushButton VB_Replay;                // "Replay", on the level-complete panel: the same level again
    PushButton Cmd_Menu;                 // "Menu", on the level-complete panel: has no handler
    PushButton VB_Exit2;                 // "Exit Game", on the level-complete panel: ends the program
    MenuItem Vbf;                        // the "File" menu
    MenuItem VBNGame;                    // File, "New Game" (Ctrl+N): back to the difficulty panel
    MenuItem VBAbout;                    // File, "About"
    MenuItem VBHelp;                     // File, "Help": has no handler
    MenuItem VBExit;                     // File, "Exit" (Ctrl+E): ends the program
    Timer Timer1;                        // the ball and paddle tick (play/ball_tick.cpp)
    Timer Timer2;                        // the brick and clock tick (play/brick_tick.cpp)
    Timer Timer3;                        // the prize and power tick (play/prize_tick.cpp)
    std::string Caption;                 // the window's caption
    bool KeyPreview = false;             // the form sees every key before the focused control

    // State. Each is zero when the board is created, unless Form_Load sets it.
    std::uint8_t Key_Dir = 0;                // the arrow last pressed: 37 Left, 39 Right, 0 none
    std::int16_t Score = 0;                  // 10 points per brick broken
    std::int16_t Key_Hold = 0;               // -1 after a key-down, 0 after a key-up
    std::uint8_t Level_No = 0;               // the level, 1 to 7
    std::uint8_t Speed_Max = 0;              // the ceiling of the ball's step draws, set by the difficulty
    std::uint8_t Lives = 0;                  // lives left, 0 to 3
    float Ball_X = 0;                        // the ball's Left as the ball tick computes it; CCL follows
    float Ball_Y = 0;                        // the ball's Top, likewise
    std::array<std::int16_t, 2> Ball_Step{}; // twips per tick: (0) rightwards, (1) upwards; both 0 at rest
    std::array<float, 2> Ball_Prev{};        // CCL's Left and Top before the ball tick last moved it
    std::array<std::uint8_t, 2> Play_Time{}; // the play clock: (0) seconds, (1) minutes
    // The wall clock's second as last seen by (0) the clock, (1) the powers.
    std::array<std::uint8_t, 2> Last_Sec{};
    // Per power k: 255 while it is in effect; its seconds left.
    std::array<std::uint8_t, std::tuple_size_v<decltype(Magics)>> Power_On{};
    std::array<std::uint8_t, std::tuple_size_v<decltype(Magics)>> Power_Time{};
    // Per brick i: its contact counters, ball going down and going up.
    std::array<double, std::tuple_size_v<decltype(Obj)>> Hit_Down{};
    std::array<double, std::tuple_size_v<decltype(Obj)>> Hit_Up{};
    // Per brick i: its Top and Left in level k.
    std::array<std::array<float, 11>, std::tuple_size_v<decltype(Obj)>> Lay_Top{};
    std::array<std::array<float, 11>, std::tuple_size_v<decltype(Obj)>> Lay_Left{};
};

// The platform a board asks for time, random draws, message boxes, the end and the focus. A base
// after Form1Members, so that any data member Form1 itself declared would make it larger.
struct PlatformLink {
    Platform* platform_ = nullptr;
};

// The board: every scene object and every state variable of the game, and every handler and
// procedure that acts on them. Handlers are defined in the folder of their subsystem.
class Form1 : public Form1Members, private PlatformLink {
public:
    explicit Form1(Platform& platform); // the design state, before Form_Load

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

    // Whether the side labels show the lives and the score as the ball tick writes them.
    [[nodiscard]] bool showsLivesAndScore() const;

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
    static std::string clockCaption(std::uint8_t minutes, std::uint8_t seconds); // "Time:mm:ss"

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
};
