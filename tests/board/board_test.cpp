/*
 * Checks the board's data and its two entry points, Form_Load and Beat, without a window. The
 * array lengths are fixed at compile time; the tests then compare the loaded state, the design
 * values, the brick layout, the stacking lists and the effect of a beat with expected values. Each
 * test builds its own form on a fake platform, so none depends on what another left behind or on
 * the order they run in.
 */
#include "board/design.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

// The state arrays: one entry per brick or per power, and layout columns 0 to 10.
static_assert(std::tuple_size_v<decltype(Form1::Hit_Down)> == 53);
static_assert(std::tuple_size_v<decltype(Form1::Hit_Up)> == 53);
static_assert(std::tuple_size_v<decltype(Form1::Lay_Top)> == 53);
static_assert(std::tuple_size_v<decltype(Form1::Lay_Left)> == 53);
// The value_type is the inner array, so together with the lengths above this fixes 53 rows of 11
// columns, read as [brick][column].
static_assert(std::tuple_size_v<decltype(Form1::Lay_Top)::value_type> == 11);
static_assert(std::tuple_size_v<decltype(Form1::Lay_Left)::value_type> == 11);
static_assert(std::tuple_size_v<decltype(Form1::Power_On)> == 5);
static_assert(std::tuple_size_v<decltype(Form1::Power_Time)> == 5);

TEST(Board, LoadGivesTheStartUpState) {
    FakePlatform platform;
    Form1 form{platform};
    // Values that Load must clear are spoiled first; otherwise the zeros checked below could be
    // left from construction and prove nothing about Form_Load.
    form.Hit_Down.fill(0.5);
    form.Lay_Top[3][7] = 9;
    form.Power_Time.fill(3);
    form.Form_Load();

    EXPECT_EQ(form.Speed_Max, 80);
    EXPECT_EQ(form.Level_No, 1);
    EXPECT_EQ(form.Lives, 3);
    EXPECT_EQ(form.Score, 0);
    EXPECT_EQ(form.Ball_X, 5040.0F);
    EXPECT_EQ(form.Ball_Y, 6525.0F);
    EXPECT_EQ(form.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    EXPECT_TRUE(form.KeyPreview);
    for (std::size_t i = 0; i < form.Obj.size(); ++i) {
        EXPECT_EQ(form.Hit_Down[i], 0.0);
    }
    EXPECT_EQ(form.Lay_Top[3][7], 0.0F);
    EXPECT_EQ(form.Power_Time, (std::array<std::uint8_t, 5>{}));
    // Load touches no visibility and no timer.
    EXPECT_TRUE(form.Timer1.Enabled);
    // Timer2 is the one timer expected to be off at this point.
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_TRUE(form.Timer3.Enabled);
    EXPECT_TRUE(form.Difficult_fm.Visible);
}

// No tick or handler is called before the checks, so they describe a Board as it is built. Several
// later tests rely on these values as their starting point.
TEST(Board, OpensWithTheDesignScene) {
    Board b;
    const Form1& f = b.form;
    EXPECT_EQ(f.Caption, "Level_1");
    EXPECT_EQ(f.Label5.Caption, "Level:1");
    EXPECT_EQ(f.Label2.Caption, "Time:00:00");
    EXPECT_EQ(f.Label3.Caption, "Life :3");
    EXPECT_EQ(f.Label4.Caption, "Score:0");
    // The padding is part of the caption and is compared exactly: 17 blanks, 6 letters and 19
    // blanks make 42 characters. Building it from counts keeps the numbers readable.
    EXPECT_EQ(f.Powers.Caption, std::string(17, ' ') + "Powers" + std::string(19, ' '));
    EXPECT_EQ(f.Difficult_fm.Caption, std::string(9, ' ') + "Select Difficulty Level" + std::string(12, ' '));
    EXPECT_EQ(f.G_over_fm.Caption, std::string(10, ' ') + "Game Over Continue?" + std::string(9, ' '));
    EXPECT_EQ(f.Complete_fm.Caption, std::string(11, ' ') + "Congratulation!" + std::string(8, ' '));

    for (const auto& brick : f.Obj) {
        EXPECT_FALSE(brick.Visible);
        EXPECT_FALSE(brick.Enabled);
        EXPECT_EQ(brick.Height, 300.0F);
        EXPECT_EQ(brick.BackColor, colours::ButtonFace);
    }
    // Widths differ between bricks with neighbouring indices, so 3 and 4, then 36 and 37, are
    // checked in pairs: one of each is 495 wide and the other 480.
    EXPECT_EQ(f.Obj[4].Width, 480.0F);
    EXPECT_EQ(f.Obj[3].Width, 495.0F);
    EXPECT_EQ(f.Obj[36].Width, 495.0F);
    EXPECT_EQ(f.Obj[37].Width, 480.0F);
    EXPECT_EQ(f.Obj[8].Left, 4935.0F);
    EXPECT_EQ(f.Obj[8].Top, 2415.0F);

    for (const auto& label : f.Magics) {
        EXPECT_TRUE(label.Visible);
        EXPECT_FALSE(label.Enabled);
    }
    EXPECT_EQ(f.Magics[3].Caption, "Super Ball(F4)");
    // The captions are not uniform: this one has a blank before the bracket and a small f, the one
    // above neither. Code that takes a caption apart must cope with both.
    EXPECT_EQ(f.Magics[4].Caption, "TnT (f5)");
    for (const auto& option : f.Options) {
        EXPECT_FALSE(option.Value);
    }
    // Pointers are listed so that the loop looks at the form's own plates rather than at copies.
    for (const auto* hidden : {&f.plate[0], &f.plate[1]}) {
        EXPECT_FALSE(hidden->Visible);
    }
    EXPECT_FALSE(f.CCL.Visible);
    EXPECT_FALSE(f.Label7.Visible);
    EXPECT_EQ(f.Label7.Top, -50.0F);
    EXPECT_FALSE(f.G_over_fm.Visible);
    EXPECT_FALSE(f.Complete_fm.Visible);
    // Left plus Width is the right edge and Top plus Height the bottom one, so these two lines fix
    // the lower right corner of GScreen.
    EXPECT_EQ(f.GScreen.Left + f.GScreen.Width, 9990.0F);
    EXPECT_EQ(f.GScreen.Top + f.GScreen.Height, 7050.0F);
    EXPECT_EQ(f.Cmd_exitlb.ForeColor, colours::White);
    EXPECT_EQ(f.Cmd_Start.BackColor, colours::HighlightText);
    EXPECT_EQ(f.VBNGame.Shortcut, "Ctrl+N");
    EXPECT_EQ(f.VBExit.Shortcut, "Ctrl+E");
}

// Two bricks are apart when one ends at or before the other's start, across or down. Touching
// edges pass because of the <=: a brick 480 wide at Left 4935 ends at 5415, and a neighbour
// starting at 5415 does not overlap it. Starting j at i + 1 tests each pair once and no brick
// against itself.
TEST(Board, DesignBrickPlacesNeverOverlap) {
    const auto& places = design::BrickPlaces;
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const bool apart = places[i].Left + places[i].Width <= places[j].Left ||
                               places[j].Left + places[j].Width <= places[i].Left ||
                               places[i].Top + design::BrickHeight <= places[j].Top ||
                               places[j].Top + design::BrickHeight <= places[i].Top;
            EXPECT_TRUE(apart) << "bricks " << i << " and " << j;
        }
    }
}

TEST(Board, StackingAndTabOrderNameEveryObjectOnce) {
    std::set<std::pair<Ctl, int>> windowed;
    for (const auto& ref : design::WindowedStack) {
        windowed.insert({ref.control, ref.index});
    }
    // A set drops repeats, so equal sizes mean that no object is listed twice.
    EXPECT_EQ(windowed.size(), design::WindowedStack.size());
    for (int i = 0; i < 53; ++i) {
        EXPECT_TRUE(windowed.contains({Ctl::Obj, i})) << i;
    }
    // Every panel lies in front of every brick.
    EXPECT_EQ(design::WindowedStack[5], (SceneRef{Ctl::Difficult_fm}));
    EXPECT_EQ(design::WindowedStack.back(), (SceneRef{Ctl::Obj, 12}));

    std::set<std::pair<Ctl, int>> windowless;
    for (const auto& ref : design::WindowlessStack) {
        windowless.insert({ref.control, ref.index});
    }
    EXPECT_EQ(windowless.size(), design::WindowlessStack.size());
    EXPECT_EQ(design::WindowlessStack.front(), (SceneRef{Ctl::GScreen}));

    EXPECT_EQ(design::TabOrder[1], (SceneRef{Ctl::Cmd_Start}));
    EXPECT_EQ(design::containerOf(Ctl::Command2), Ctl::G_over_fm);
    EXPECT_EQ(design::containerOf(Ctl::Magics), Ctl::Powers);
    // No value means that a brick lies in no container, unlike the panel controls above.
    EXPECT_EQ(design::containerOf(Ctl::Obj), std::nullopt);
}

// The blank in the caption tells whether the ball tick ran: the design text is "Life :3", and the
// tick rewrites it as "Life:3". The first beat, with Timer1 off, must leave the blank in place.
TEST(Board, BeatRunsOnlyTheEnabledTicksInOrder) {
    Board b;
    b.form.Timer1.Enabled = false;
    b.form.Beat();
    EXPECT_EQ(b.form.Label3.Caption, "Life :3"); // the ball tick did not run
    EXPECT_TRUE(b.platform.seeds.empty());

    b.form.Timer1.Enabled = true;
    b.form.Beat();
    EXPECT_EQ(b.form.Label3.Caption, "Life:3");
    EXPECT_EQ(b.form.Last_Sec[1], b.platform.second); // the prize tick ran
}

TEST(Board, IsCopyableForSnapshots) {
    Board b;
    // The copy has to be taken before the beat, which rewrites Label3. A copy that shared its
    // captions with the form would change along with it and fail both checks.
    const Form1 snapshot = b.form;
    b.form.Beat();
    EXPECT_NE(snapshot.Label3.Caption, b.form.Label3.Caption);
    EXPECT_EQ(snapshot.Label3.Caption, "Life :3");
}
