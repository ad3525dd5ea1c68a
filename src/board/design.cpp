// The board as it stands when the window opens: every scene object with its design values.

#include "board/design.h"
#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"

#include <string>
#include <string_view>

namespace {

// Makes the padding around frame captions, so the number of spaces can be read from the call:
// blanks(9) gives nine. The parentheses in the body matter, because braces would select the
// initializer-list constructor, which takes n as a character and not as a length.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// "Comic Sans MS" 12 bold, the side panel's counters.
const Font CounterFont{.Name = "Comic Sans MS", .Size = 12, .Bold = true};
const Font PanelCaptionFont{.Name = "Narkisim", .Size = 15.75F};
const Font PanelButtonFont{.Name = "Arial", .Size = 11.25F, .Bold = true};
const Font OptionFont{.Name = "Comic Sans MS", .Size = 8.25F};

// One line of text in the side panel. Height is fixed here because the callers stack the counters
// 420 twips apart, at tops 105, 525, 945 and 1365. A 345-twip label at 525 ends at 870, which
// leaves 75 before the next, so a taller label or a closer row would soon make them overlap.
Label counter(float left, float top, float width, std::string caption) {
    return Label{.Left = left,
                 .Top = top,
                 .Width = width,
                 .Height = 345,
                 .Caption = std::move(caption),
                 .font = CounterFont};
}

// Left and Top count from the Powers frame, not the window: the first label's 420, 315 lies at
// 10920, 2415 in the window, since the frame stands at 10500, 2100. The label starts disabled
// because no power may be triggered yet. The caption is copied into a string of its own, so later
// changes to the label leave the powers table alone.
Label power(float left, float top, float width, std::string_view caption) {
    return Label{.Left = left,
                 .Top = top,
                 .Width = width,
                 .Height = 285,
                 .Enabled = false,
                 .Caption = std::string(caption),
                 .alignment = Alignment::Centre,
                 .font = Font{.Name = "Comic Sans MS", .Size = 9.75F, .Bold = true, .Italic = true}};
}

// The four strips frame the play field and reach 15 twips over each of its edges: the left strip
// ends at 330 while GScreen begins at 315, and the right strip begins at 9975 while GScreen ends
// at 9990. Moving a strip changes only the scenery; the walls are GScreen's edges, so the two must
// be moved together.
Shape strip(float left, float top, float width, float height, Colour fill) {
    return Shape{
        .Left = left, .Top = top, .Width = width, .Height = height, .FillSolid = true, .FillColor = fill};
}

// The three panels share one Top and Height and overlap in the middle of the play field, so they
// are meant to be seen one at a time. At construction only the difficulty panel is passed true for
// visible.
Frame panel(float left, float width, std::string caption, bool visible) {
    return Frame{.Left = left,
                 .Top = 2205,
                 .Width = width,
                 .Height = 2430,
                 .Visible = visible,
                 .Caption = std::move(caption),
                 .font = PanelCaptionFont};
}

// Left and Top count from the frame that containerOf in board/design.h gives for the button, and
// the button has to fit inside it: "No" ends at 2730 + 1800 = 4530 in a frame 4635 wide. Without a
// font argument the button keeps Font's defaults. A shared font such as PanelButtonFont is copied
// into the parameter, so the move below empties only that copy.
PushButton panelButton(float left, float top, float width, float height, std::string caption,
                       Font font = {}) {
    return PushButton{.Left = left,
                      .Top = top,
                      .Width = width,
                      .Height = height,
                      .Caption = std::move(caption),
                      .BackColor = colours::HighlightText,
                      .font = std::move(font)};
}

// The callers space the buttons 420 twips apart within the difficulty panel, in the order of the
// difficulties, so that Options(0) is Easy. Value is not set here; chooseOption sets it for the
// whole group.
OptionButton option(float top, float width, std::string caption) {
    return OptionButton{.Left = 315,
                        .Top = top,
                        .Width = width,
                        .Height = 330,
                        .Caption = std::move(caption),
                        .font = OptionFont};
}

// A prize's place in ImgPrize is its power's number k, so the order of the pictures in the
// constructor must not change alone. The design places overlap by 15 twips (840 + 435 = 1275, past
// the next Left of 1260), which does not show while the prizes are hidden.
Image prize(float left, float top, Picture picture) {
    return Image{.Left = left, .Top = top, .Width = 435, .Height = 330, .Visible = false, .picture = picture};
}

// Both paddles start with the same Left and Width, one above the other. The bottom one, at 6825,
// lies 15 twips under the resting ball, whose lower edge is 6525 + 285 = 6810; a change to its Top
// or to CCL's place or size must keep them clear of each other.
PictureBox paddle(float top) {
    return PictureBox{.Left = 4410,
                      .Top = top,
                      .Width = 1680,
                      .Height = 165,
                      .Visible = false,
                      .BackColor = colours::MenuText};
}

} // namespace

namespace design {

// clang-format off
const std::array<BrickPlace, BrickCount> BrickPlaces = rowPerBrick(std::to_array<BrickPlace>({
    //  Left   Top  Width        brick
    {  735, 4935, 495},       //  0
    { 1260, 4620, 495},       //  1
    { 1785, 4305, 495},       //  2
    { 2310, 3990, 495},       //  3
    { 2835, 3675, 480},       //  4
    { 3360, 3360, 495},       //  5
    {  735, 4305, 495},       //  6
    { 3885, 3045, 495},       //  7
    { 4935, 2415, 495},       //  8
    { 5460, 2730, 495},       //  9
    { 4410, 2730, 495},       // 10
    { 5985, 3045, 495},       // 11
    { 6510, 3360, 495},       // 12
    { 7035, 3675, 495},       // 13
    { 7560, 3990, 495},       // 14
    { 8085, 4305, 495},       // 15
    { 8610, 4620, 495},       // 16
    { 9135, 4935, 495},       // 17
    { 9135, 3990, 495},       // 18
    { 8610, 3990, 495},       // 19
    { 9135, 4305, 495},       // 20
    { 9135, 4620, 495},       // 21
    { 8610, 4305, 495},       // 22
    { 8085, 3990, 495},       // 23
    { 7560, 3675, 495},       // 24
    { 8085, 3675, 495},       // 25
    { 8610, 3675, 495},       // 26
    { 9135, 3675, 495},       // 27
    {  735, 4620, 495},       // 28
    { 1260, 4305, 495},       // 29
    { 1785, 3990, 495},       // 30
    { 1260, 3990, 495},       // 31
    {  735, 3990, 495},       // 32
    { 2310, 3675, 495},       // 33
    { 1785, 3675, 495},       // 34
    { 1260, 3675, 495},       // 35
    {  735, 3675, 495},       // 36
    { 4725,  735, 480},       // 37
    { 6405, 1260, 480},       // 38
    { 6930, 1785, 480},       // 39
    { 7350, 1260, 480},       // 40
    { 7875, 1785, 480},       // 41
    { 8400, 1260, 480},       // 42
    { 7875,  735, 480},       // 43
    { 5250, 1260, 480},       // 44
    { 4725, 1785, 480},       // 45
    { 4200, 1260, 480},       // 46
    { 3675, 1785, 480},       // 47
    { 3150, 1260, 480},       // 48
    { 1575,  735, 480},       // 49
    { 2100, 1260, 480},       // 50
    { 1575, 1785, 480},       // 51
    { 1050, 1260, 480},       // 52
}));

// clang-format on

} // namespace design

// The designated initializers must follow the member order of Form1Members, or the build fails.
// Members not named here keep their defaults: the state stays zero until Form_Load, although the
// labels already show the starting lives and level. Obj and TNT_Img are also left out and are
// filled in the body. clockCaption can be called this early because it is static and needs no
// finished board. Only the platform's address is kept, so the platform must outlive the board.
Form1::Form1(Platform& platform)
    : Form1Members{.GScreen{.Left = 315,
                            .Top = 315,
                            .Width = 9675,
                            .Height = 6735,
                            .BorderColor = colours::MenuText},
                   .Shape1{strip(0, 0, 330, 7365, 0x00E0E0E0)},
                   .Shape2{strip(0, 0, 10305, 330, 0x00C0C0C0)},
                   .Shape3{strip(9975, 0, 330, 7365, 0x00E0E0E0)},
                   .Shape4{strip(0, 7035, 10305, 330, 0x00C0C0C0)},
                   .CCL{.Left = 5040,
                        .Top = 6525,
                        .Width = 285,
                        .Height = 285,
                        .Visible = false,
                        .Kind = ShapeKind::Oval,
                        .FillSolid = true,
                        .FillColor = colours::Black},
                   .Line1{.X1 = 10290, .Y1 = 1890, .X2 = 13125, .Y2 = 1890},
                   .plate{paddle(6825), paddle(420)},
                   .ImgPrize{prize(840, 5565, Picture::WidePlate), prize(1260, 5565, Picture::StrongPlate),
                             prize(840, 5880, Picture::HugeBall), prize(1260, 5880, Picture::SuperBall),
                             prize(1050, 6195, Picture::TnT)},
                   .Label2{counter(10500, 525, 1350, clockCaption(0, 0))},
                   .Label3{counter(10500, 945, 810, "Life :" + std::to_string(rules::LivesAtStart))},
                   .Label4{counter(10500, 1365, 915, "Score:0")},
                   .Label5{counter(10500, 105, 840, "Level:1")},
                   .Label7{.Left = 4830,
                           .Top = -50,
                           .Width = 765,
                           .Height = 405,
                           .Visible = false,
                           .Caption = "Pause",
                           .font = Font{.Name = "Comic Sans MS", .Size = 14.25F, .Bold = true}},
                   .Cmd_exitlb{.Left = 10395,
                               .Top = 6615,
                               .Width = 1995,
                               .Height = 570,
                               .Caption = "Exit",
                               .ForeColor = colours::White,
                               .BackColor = 0x00C0C0C0,
                               .alignment = Alignment::Centre,
                               .font = Font{.Name = "Nabi", .Size = 18, .Bold = true}},
                   .Magics{power(420, 315, 1530, powers::Table[0].caption),
                           power(315, 945, 1680, powers::Table[1].caption),
                           power(525, 1680, 1380, powers::Table[2].caption),
                           power(525, 2415, 1380, powers::Table[3].caption),
                           power(735, 3150, 840, powers::Table[4].caption)},
                   .Powers{.Left = 10500,
                           .Top = 2100,
                           .Width = 2430,
                           .Height = 3690,
                           .Caption = blanks(17) + "Powers" + blanks(19),
                           .font = Font{.Name = "MS Sans Serif", .Size = 9.75F}},
                   .Difficult_fm{panel(2520, 4635, blanks(9) + "Select Difficulty Level" + blanks(12), true)},
                   .G_over_fm{panel(2520, 4635, blanks(10) + "Game Over Continue?" + blanks(9), false)},
                   .Complete_fm{panel(3150, 3795, blanks(11) + "Congratulation!" + blanks(8), false)},
                   .Options{option(525, 1170, "Easy"), option(945, 1170, "Medium"),
                            option(1365, 1065, "Hard"), option(1785, 1275, "Very Hard")},
                   .Cmd_Start{panelButton(2730, 1785, 1485, 435, "Start", PanelButtonFont)},
                   .Command2{panelButton(105, 1785, 1800, 435, "Yes", PanelButtonFont)},
                   .Command3{panelButton(2730, 1785, 1800, 435, "No", PanelButtonFont)},
                   .Cmdlevel{panelButton(210, 840, 1590, 540, "Next Level", Font{.Size = 9.75F})},
                   .VB_Replay{panelButton(1995, 840, 1590, 540, "Replay")},
                   .Cmd_Menu{panelButton(210, 1785, 1590, 540, "Menu")},
                   .VB_Exit2{panelButton(1995, 1785, 1590, 540, "Exit Game")},
                   .Vbf{.Caption = "File"},
                   .VBNGame{.Caption = "New Game", .Shortcut = "Ctrl+N"},
                   .VBAbout{.Caption = "About"},
                   .VBHelp{.Caption = "Help"},
                   .VBExit{.Caption = "Exit", .Shortcut = "Ctrl+E"},
                   .Timer1{.Enabled = true},
                   .Timer2{.Enabled = false},
                   .Timer3{.Enabled = true},
                   .Caption{"Level_1"}},
      PlatformLink{&platform} {
    // Row i of BrickPlaces belongs to Obj(i), and rowPerBrick has checked at compile time that the
    // two are equally long, so the index stays in range. Reordering rows would give bricks other
    // places in level 1 and would no longer match the numbers used in WindowedStack.
    for (std::size_t i = 0; i < Obj.size(); ++i) {
        const auto& place = design::BrickPlaces[i];
        // The whole button is replaced, so fields not named here return to their defaults. Brick
        // 0, for example, becomes 495 by 300 twips at 735, 4935. Since a hidden brick counts as
        // broken, the board holds no standing brick at this point.
        Obj[i] = PushButton{.Left = place.Left,
                            .Top = place.Top,
                            .Width = place.Width,
                            .Height = design::BrickHeight,
                            .Visible = false,
                            .Enabled = false};
    }
    // All three bombs wait hidden at one spot, their lower edge on the play field's: 6615 + 435 =
    // 315 + 6735 = 7050.
    for (auto& bomb : TNT_Img) {
        bomb = Image{.Left = 1575,
                     .Top = 6615,
                     .Width = 435,
                     .Height = 435,
                     .Visible = false,
                     .picture = Picture::Bomb};
    }
}
