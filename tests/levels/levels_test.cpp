/*
 * Loads each level on a fresh board and checks where the bricks end up: against tabled places,
 * against the limits of the field, and against the copy each loader keeps in Lay_Left and Lay_Top.
 * The level number does double duty, picking the loader from a table and naming the column of that
 * copy. Tests that need a reference take it from a snapshot or from a second board. The last test
 * goes on from a loaded level to the brick tick, to pin down what the one permitted overlap does
 * in play.
 */
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Loader = void (Form1::*)();
// The null in slot 0 lets a level number serve as the index without subtracting 1. Only 1 to 7 may
// be passed to load, since calling through the null member pointer is undefined.
const std::array<Loader, 8> Loaders{nullptr,       &Form1::Lvl_1, &Form1::Lvl_2, &Form1::Lvl_3,
                                    &Form1::Lvl_4, &Form1::Lvl_5, &Form1::Lvl_6, &Form1::Lvl_7};

void load(Form1& form, int level) {
    (form.*Loaders[static_cast<std::size_t>(level)])();
}

// Gives the parameterised tests readable endings, so level 3 runs as Level3 instead of under its
// position in the range.
std::string levelName(const testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

struct Cell {
    int level;
    std::size_t brick;
    float left, top;
};

// A few places of each level as the layout tables give them (level 1: the design places).
constexpr std::array<Cell, 29> Cells{{
    {1, 0, 735, 4935},   {1, 21, 9135, 4620}, {1, 23, 8085, 3990}, {1, 52, 1050, 1260}, {2, 0, 4200, 3150},
    {2, 21, 4515, 1155}, {2, 23, 5985, 2625}, {2, 40, 7140, 630},  {2, 52, 1575, 4830}, {3, 0, 2490, 3615},
    {3, 21, 6450, 4575}, {3, 23, 6930, 4095}, {3, 52, 3210, 735},  {4, 0, 735, 4620},   {4, 21, 6930, 840},
    {4, 23, 9240, 4620}, {4, 52, 3150, 840},  {5, 0, 2205, 840},   {5, 21, 8985, 840},  {5, 23, 9450, 840},
    {5, 52, 2940, 1260}, {6, 0, 3255, 3675},  {6, 21, 8295, 3675}, {6, 23, 2415, 3675}, {6, 52, 9345, 840},
    {7, 0, 1785, 4620},  {7, 21, 6300, 5670}, {7, 23, 6825, 5355}, {7, 52, 2835, 1575},
}};

TEST(Levels, LoadTheTabledPlaces) {
    for (const Cell& c : Cells) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " brick " + std::to_string(c.brick));
        // A new board for each row keeps one level's load from hiding a place that the next loader
        // failed to set.
        Board b;
        load(b.form, c.level);
        EXPECT_EQ(b.form.Obj[c.brick].Left, c.left);
        EXPECT_EQ(b.form.Obj[c.brick].Top, c.top);
    }
}

class Loading : public testing::TestWithParam<int> {};

// A board in the middle of a game: coloured bricks, some hidden, counters and prizes set.
TEST_P(Loading, ShowsAllBricksRecordsItsColumnAndChangesNothingElse) {
    const int level = GetParam();
    const auto k = static_cast<std::size_t>(level);
    Board b;
    b.form.Computing_Hits();
    b.platform.draws = {0.1F, 0.3F, 0.5F, 0.7F, 0.9F};
    b.form.Random_Prize();
    // Bricks 0, 3, 6 and so on are hidden and given a hit count. The load must show them again yet
    // leave those counts as they are.
    for (std::size_t i = 0; i < b.form.Obj.size(); i += 3) {
        b.form.Obj[i].Visible = false;
        b.form.Hit_Down[i] = 0.1;
    }
    b.form.Score = 230;
    // The snapshot is a copy taken after all the set-up, so any difference found later comes from
    // the loader alone.
    const Form1 before = b.form;
    // Clears the count after Random_Prize, so the zero expected at the end covers only draws made
    // while loading.
    b.platform.drawCount = 0;

    load(b.form, level);

    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        SCOPED_TRACE("brick " + std::to_string(i));
        const PushButton& brick = b.form.Obj[i];
        EXPECT_TRUE(brick.Visible);
        EXPECT_FALSE(brick.Enabled);
        EXPECT_EQ(brick.Width, before.Obj[i].Width);
        EXPECT_EQ(brick.Height, before.Obj[i].Height);
        EXPECT_EQ(brick.BackColor, before.Obj[i].BackColor);
        EXPECT_EQ(b.form.Lay_Left[i][k], brick.Left);
        EXPECT_EQ(b.form.Lay_Top[i][k], brick.Top);
        // The board has loaded one level only, so a nonzero value in another column means the
        // loader wrote to the wrong one.
        for (std::size_t column = 0; column < b.form.Lay_Top[i].size(); ++column) {
            if (column != k) {
                EXPECT_EQ(b.form.Lay_Left[i][column], 0.0F) << "column " << column;
                EXPECT_EQ(b.form.Lay_Top[i][column], 0.0F) << "column " << column;
            }
        }
    }
    EXPECT_EQ(b.form.Hit_Down, before.Hit_Down);
    EXPECT_EQ(b.form.Hit_Up, before.Hit_Up);
    EXPECT_TRUE(b.form.ImgPrize == before.ImgPrize);
    EXPECT_EQ(b.form.Score, 230);
    EXPECT_EQ(b.form.Level_No, before.Level_No);
    EXPECT_EQ(b.platform.drawCount, 0);
}

// The layouts with the board's brick sizes, in the field and clear of the paddles.
TEST_P(Loading, PlacesEveryBrickInTheBrickBandWithoutOverlaps) {
    const int level = GetParam();
    Board b;
    load(b.form, level);
    const Shape& field = b.form.GScreen;
    // Equal places collapse in the set, so its size matches the brick count only if no two bricks
    // share a Left and Top.
    std::set<std::pair<float, float>> places;
    for (const PushButton& brick : b.form.Obj) {
        SCOPED_TRACE(std::to_string(brick.Left) + ", " + std::to_string(brick.Top));
        EXPECT_GE(brick.Left, field.Left);
        EXPECT_LE(brick.Left + brick.Width, field.Left + field.Width);
        // The band lies between the paddles, whose facing edges are at 585 and 6785. A brick 300
        // high at Top 5670 just fits, ending at 5970.
        EXPECT_GE(brick.Top, 630.0F);
        EXPECT_LE(brick.Top + brick.Height, 5970.0F);
        EXPECT_EQ(static_cast<int>(brick.Left) % 15, 0);
        EXPECT_EQ(static_cast<int>(brick.Top) % 15, 0);
        places.insert({brick.Left, brick.Top});
    }
    EXPECT_EQ(places.size(), b.form.Obj.size());

    std::vector<std::pair<std::size_t, std::size_t>> overlapping;
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        // Starting at i + 1 meets each pair once with the lower index first, which is why level 5
        // expects {21, 23} and not {23, 21}.
        for (std::size_t j = i + 1; j < b.form.Obj.size(); ++j) {
            const PushButton& p = b.form.Obj[i];
            const PushButton& q = b.form.Obj[j];
            // Both axes must overlap, and the comparisons are strict, so bricks that merely share
            // an edge do not count.
            if (p.Left < q.Left + q.Width && q.Left < p.Left + p.Width && p.Top < q.Top + q.Height &&
                q.Top < p.Top + p.Height) {
                overlapping.emplace_back(i, j);
            }
        }
    }
    if (level == 5) {
        ASSERT_EQ(overlapping, (std::vector<std::pair<std::size_t, std::size_t>>{{21, 23}}));
        EXPECT_EQ(b.form.Obj[21].Top, b.form.Obj[23].Top);
        // Brick 21 ends at 8985 + 495 = 9480 and brick 23 starts at 9450, which leaves 30 twips in
        // common.
        EXPECT_EQ(b.form.Obj[21].Left + b.form.Obj[21].Width - b.form.Obj[23].Left, 30.0F);
    } else {
        EXPECT_TRUE(overlapping.empty()) << overlapping.size() << " overlapping pairs";
    }
}

// Range leaves out its end value, so this runs levels 1 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, Loading, testing::Range(1, 8), levelName);

TEST(Levels, EachColumnKeepsItsLayoutAfterLaterLoads) {
    // Once level 3 is loaded, the bricks of b no longer show level 2's places, so a board that
    // loaded only level 2 supplies them.
    Board onlyLevel2;
    onlyLevel2.form.Lvl_2();
    Board b;
    b.form.Lvl_2();
    b.form.Lvl_3();
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        SCOPED_TRACE("brick " + std::to_string(i));
        EXPECT_EQ(b.form.Lay_Left[i][2], onlyLevel2.form.Obj[i].Left);
        EXPECT_EQ(b.form.Lay_Top[i][2], onlyLevel2.form.Obj[i].Top);
        EXPECT_EQ(b.form.Lay_Left[i][3], b.form.Obj[i].Left);
        EXPECT_EQ(b.form.Lay_Top[i][3], b.form.Obj[i].Top);
        for (const std::size_t column : {0U, 1U, 4U, 5U, 6U, 7U, 8U, 9U, 10U}) {
            EXPECT_EQ(b.form.Lay_Left[i][column], 0.0F) << "column " << column;
            EXPECT_EQ(b.form.Lay_Top[i][column], 0.0F) << "column " << column;
        }
    }
}

TEST(Levels, Level1RestoresTheDesignPlacesAfterOtherLevels) {
    // No loader is called on this board, so it keeps the places it had after Form_Load.
    Board design;
    Board b;
    b.form.Lvl_7();
    b.form.Lvl_4();
    for (auto& brick : b.form.Obj) {
        brick.Visible = false;
    }
    b.form.Lvl_1();
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        SCOPED_TRACE("brick " + std::to_string(i));
        EXPECT_EQ(b.form.Obj[i].Left, design.form.Obj[i].Left);
        EXPECT_EQ(b.form.Obj[i].Top, design.form.Obj[i].Top);
        EXPECT_EQ(b.form.Obj[i].Width, design.form.Obj[i].Width);
        EXPECT_TRUE(b.form.Obj[i].Visible);
    }
}

// Level 5's one overlap: a ball whose edges lie in bricks 21 and 23 breaks both in one tick.
TEST(Levels, Level5Bricks21And23BreakTogether) {
    Board b;
    b.form.Computing_Hits();
    b.form.Powers_Setting(); // ball 280 wide
    b.form.Lvl_5();
    b.form.CCL.Left = b.form.Ball_X = 9300; // left edge in 21 (8985..9480), right edge 9580 in 23
    b.form.CCL.Top = b.form.Ball_Y = 700;   // moving down, bottom edge 985 inside row 840..1140
    // The earlier Top of 660 against 700 now is what marks the ball as moving down. It is set by
    // hand because the ball tick does not run here.
    b.form.Ball_Prev = {9300, 660};
    b.form.Ball_Step = {40, -40};
    b.form.Timer2_Timer();
    EXPECT_FALSE(b.form.Obj[21].Visible);
    EXPECT_FALSE(b.form.Obj[23].Visible);
    // Each break scores 10 and negates the vertical step, so the step goes from -40 to 40 and back
    // to -40.
    EXPECT_EQ(b.form.Score, 20);
    EXPECT_EQ(b.form.Ball_Step[1], -40);
}

} // namespace
