#include "events/game_events.h"

#include "board/powers.h"
#include "levels/layouts.h"
#include "play/contacts.h"

#include <bit>
#include <numeric>

namespace events {

namespace {

template <std::size_t N, class T, class Test>
std::uint64_t bitsOf(const std::array<T, N>& objects, Test test) {
    static_assert(N <= 64, "one bit per object");
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < N; ++i) {
        bits |= static_cast<std::uint64_t>(test(objects[i])) << i;
    }
    return bits;
}

template <class T> std::uint8_t small(T bits) {
    return static_cast<std::uint8_t>(bits);
}

using Bits = std::uint64_t; // bit i: the case holds for the object, or the power, with index i

template <class T> Place centreOf(const T& object) {
    return {object.Left + object.Width / 2, object.Top + object.Height / 2};
}

bool bit(std::uint64_t bits, std::size_t i) {
    return ((bits >> i) & 1U) != 0;
}

constexpr std::size_t Bricks = std::tuple_size_v<decltype(Form1::Obj)>;
constexpr std::size_t Prizes = std::tuple_size_v<decltype(Form1::ImgPrize)>;
constexpr std::size_t Powers = std::tuple_size_v<decltype(Form1::Magics)>;
constexpr std::size_t Bombs = std::tuple_size_v<decltype(Form1::TNT_Img)>;
constexpr std::size_t TnT = Powers - 1;
constexpr Bits TimedPowers = (1U << powers::TimedCount) - 1;

// What changed between two glances, and the board as it stands now for the places.
struct Change {
    const Glance& was;
    const Glance& now;
    const Form1& board;
    Place ballWas;

    bool inFlight() const { return now.ballShown && now.step[0] != 0 && now.step[1] != 0; }
    bool launched() const {
        return was.step[0] == 0 && was.step[1] == 0 && now.step[0] != 0 && now.step[1] != 0 && now.ballShown;
    }
    // Set-up gives the board back its bricks, prizes and powers: a panel closed, or the difficulty
    // panel opened (New Game), or the message after the last level was closed.
    bool setUp() const {
        return (was.choosing != now.choosing) || (was.over && !now.over) || (was.complete && !now.complete) ||
               was.level > levels::LevelCount;
    }
    // The third bomb was dropped and all three went off in one key event: two were waiting, none is
    // left, and TnT is no longer ready, with no set-up to explain it.
    bool detonated() const {
        return was.bombs == 0b011 && now.bombs == 0 && bit(was.ready, TnT) && !bit(now.ready, TnT) &&
               !setUp();
    }
    // Space changes play only while no panel is up; at a panel it restarts the ticks only until the
    // next tick ends that phase again.
    bool noPanel() const { return !now.over && !now.complete && !now.choosing; }
    Bits one(bool holds) const { return holds ? 1U : 0U; }
    Place ball() const { return centreOf(board.CCL); }
    Place field() const { return centreOf(board.GScreen); }
};

// One row for each kind: the indices it holds for, as bits; where; and the index it reports.
struct Case {
    Kind kind;
    std::size_t width; // how many events it can name at once
    Bits (*holds)(const Change&);
    Place (*where)(const Change&, std::size_t i);
    std::int16_t (*index)(const Change&, std::size_t i);
};

std::int16_t own(const Change& /*c*/, std::size_t i) {
    return static_cast<std::int16_t>(i);
}
std::int16_t none(const Change& /*c*/, std::size_t /*i*/) {
    return 0;
}
std::int16_t level(const Change& c, std::size_t /*i*/) {
    return c.now.level;
}
Place atBall(const Change& c, std::size_t /*i*/) {
    return c.ball();
}
Place atField(const Change& c, std::size_t /*i*/) {
    return c.field();
}

// The rules by which the reader tells what happened, in the order it names them. A bounce is named
// when the ball comes to touch a paddle, a wall or an edge that is a wall, not on every beat it
// stays there: a ball riding a side wall or a paddle flips its step each beat and is named once.
// A step's sign alone does not tell: every brick broken flips Ball_Step(1) too, and a paddle with an
// arrow held draws both steps anew.
constexpr std::array<Case, 18> Cases{{
    {Kind::Launch, 1, [](const Change& c) -> Bits { return c.one(c.launched()); }, atBall, none},
    {Kind::PaddleBounce, 2,
     [](const Change& c) -> Bits { return c.inFlight() ? c.now.paddles & ~c.was.paddles : Bits{0}; }, atBall,
     own},
    {Kind::WallBounce, 2,
     [](const Change& c) -> Bits { return c.inFlight() ? c.now.walls & ~c.was.walls : Bits{0}; }, atBall,
     own},
    {Kind::EdgeBounce, 2,
     [](const Change& c) -> Bits { return c.inFlight() ? c.now.edges & ~c.was.edges : Bits{0}; }, atBall,
     own},
    // A timed power's key sets its flag; F5 drops a bomb into the first free place, and the third
    // goes off with the other two at once, so only the detonation tells that it was dropped.
    {Kind::PowerOn, Powers,
     [](const Change& c) -> Bits {
         const Bits timed = c.now.on & ~c.was.on & TimedPowers;
         const bool dropped = (c.now.bombs & ~c.was.bombs) != 0 || c.detonated();
         return timed | (static_cast<Bits>(dropped) << TnT);
     },
     [](const Change& c, std::size_t k) {
         return k == TnT ? centreOf(c.board.TNT_Img[static_cast<std::size_t>(std::popcount(c.was.bombs))])
                         : c.ball();
     },
     own},
    {Kind::Bomb, Bombs, [](const Change& c) -> Bits { return c.detonated() ? (1ULL << Bombs) - 1 : Bits{0}; },
     [](const Change& c, std::size_t j) { return centreOf(c.board.TNT_Img[j]); }, own},
    // New Game hides every brick as it goes back to the difficulty panel: none of them broke.
    {Kind::BrickBroken, Bricks,
     [](const Change& c) -> Bits {
         return !c.was.choosing && c.now.choosing ? Bits{0} : c.was.bricks & ~c.now.bricks;
     },
     [](const Change& c, std::size_t i) { return centreOf(c.board.Obj[i]); }, own},
    {Kind::PrizeShown, Prizes, [](const Change& c) -> Bits { return c.now.prizes & ~c.was.prizes; },
     [](const Change& c, std::size_t k) { return centreOf(c.board.ImgPrize[k]); }, own},
    {Kind::PrizeCaught, Prizes,
     [](const Change& c) -> Bits { return c.was.prizes & ~c.now.prizes & c.now.ready & ~c.was.ready; },
     [](const Change& c, std::size_t k) { return centreOf(c.board.ImgPrize[k]); }, own},
    // A prize that is not caught stays shown and falls on out of the window until set-up hides it.
    {Kind::PrizeLost, Prizes, [](const Change& c) -> Bits { return c.now.prizesPast & ~c.was.prizesPast; },
     [](const Change& c, std::size_t k) { return centreOf(c.board.ImgPrize[k]); }, own},
    // Set-up switches every power off too, but re-arms its seconds.
    {Kind::PowerOut, powers::TimedCount,
     [](const Change& c) -> Bits { return c.was.on & ~c.now.on & c.now.spent & TimedPowers; }, atBall, own},
    // The ball is seated on the paddle again at once; it was lost where it was last seen.
    {Kind::LifeLost, 1, [](const Change& c) -> Bits { return c.one(c.now.lives < c.was.lives); },
     [](const Change& c, std::size_t /*i*/) { return c.ballWas; },
     [](const Change& c, std::size_t /*i*/) { return static_cast<std::int16_t>(c.now.lives); }},
    {Kind::GameOver, 1, [](const Change& c) -> Bits { return c.one(!c.was.over && c.now.over); }, atField,
     none},
    {Kind::LevelComplete, 1, [](const Change& c) -> Bits { return c.one(!c.was.complete && c.now.complete); },
     atField, level},
    // Next Level after the last level shows "End of game" while the level is past the last, then
    // starts at level 1: a read during the message sees the first, one after it may see both at once.
    {Kind::EndOfGame, 1,
     [](const Change& c) -> Bits {
         return c.one(c.was.level <= levels::LevelCount &&
                      (c.now.level > levels::LevelCount || c.now.level < c.was.level));
     },
     atField, none},
    {Kind::NewLevel, 1,
     [](const Change& c) -> Bits {
         const bool aLevel = c.now.level >= 1 && c.now.level <= levels::LevelCount;
         return c.one(aLevel && !c.now.choosing &&
                      ((c.was.complete && !c.now.complete) || c.was.level > levels::LevelCount));
     },
     atField, level},
    // Space stops all three ticks and shows "Pause"; game over and a finished level stop them too,
    // behind their panels.
    {Kind::Paused, 1,
     [](const Change& c) -> Bits {
         return c.one(bit(c.was.timers, 0) && c.now.timers == 0 && c.now.pauseShown && c.noPanel() &&
                      !c.setUp());
     },
     atField, none},
    // Space starts all three and hides "Pause". A launch starts them too, and leaves "Pause" as it
    // was; Replay starts them as it closes its panel.
    {Kind::Resumed, 1,
     [](const Change& c) -> Bits {
         return c.one(!bit(c.was.timers, 0) && c.now.timers == 0b111 && !c.now.pauseShown && c.noPanel() &&
                      !c.launched() && !c.setUp());
     },
     atField, none},
}};

static_assert(std::accumulate(Cases.begin(), Cases.end(), std::size_t{0},
                              [](std::size_t n, const Case& c) { return n + c.width; }) ==
                  EventList::Capacity,
              "the list holds what every row can name at once");

} // namespace

std::string_view nameOf(Kind kind) {
    constexpr std::array<std::string_view, 18> Names{
        "Launch",      "PaddleBounce",  "WallBounce", "EdgeBounce", "BrickBroken", "PrizeShown",
        "PrizeCaught", "PrizeLost",     "PowerOn",    "PowerOut",   "Bomb",        "LifeLost",
        "GameOver",    "LevelComplete", "NewLevel",   "Paused",     "Resumed",     "EndOfGame"};
    const auto k = static_cast<std::size_t>(kind);
    return k < Names.size() ? Names[k] : "?";
}

std::size_t EventList::count(Kind kind) const {
    std::size_t n = 0;
    for (const Event& event : *this) {
        n += event.kind == kind ? 1 : 0;
    }
    return n;
}

Glance Glance::of(const Form1& board) {
    Glance g;
    g.bricks = bitsOf(board.Obj, [](const PushButton& brick) { return brick.Visible; });
    g.prizes = small(bitsOf(board.ImgPrize, [](const Image& prize) { return prize.Visible; }));
    g.prizesPast = small(bitsOf(board.ImgPrize, [&](const Image& prize) {
        return prize.Visible && contacts::fallenPast(board.plate[0], prize);
    }));
    g.ready = small(bitsOf(board.Magics, [](const Label& label) { return label.Enabled; }));
    g.on = small(bitsOf(board.Power_On, [](std::uint8_t on) { return on == powers::On; }));
    g.spent = small(bitsOf(board.Power_Time, [](std::uint8_t time) { return time == 0; }));
    g.bombs = small(bitsOf(board.TNT_Img, [](const Image& bomb) { return bomb.Visible; }));

    const Shape& ball = board.CCL;
    g.ballShown = ball.Visible;
    if (ball.Visible) {
        // The ticks test the ball's computed place; after a tick the ball stands on it.
        const contacts::Field field = contacts::fieldOf(board.GScreen);
        g.paddles = small(static_cast<unsigned>(contacts::touchesBottomPaddle(ball, board.plate[0])) |
                          static_cast<unsigned>(contacts::touchesTopPaddle(ball, board.plate[1])) << 1U);
        g.walls = small(static_cast<unsigned>(contacts::pastLeftWall(ball.Left, field)) |
                        static_cast<unsigned>(contacts::pastRightWall(ball.Left, ball, field)) << 1U);
        const bool edgesAreWalls = board.Power_On[powers::StrongPlate] == powers::On ||
                                   board.Power_On[powers::SuperBall] == powers::On;
        if (edgesAreWalls) {
            g.edges = small(static_cast<unsigned>(contacts::pastBottomEdge(ball.Top, ball, field)) |
                            static_cast<unsigned>(contacts::pastTopEdge(ball.Top, field)) << 1U);
        }
    }
    g.timers = small(static_cast<unsigned>(board.Timer1.Enabled) |
                     static_cast<unsigned>(board.Timer2.Enabled) << 1U |
                     static_cast<unsigned>(board.Timer3.Enabled) << 2U);
    g.choosing = board.Difficult_fm.Visible;
    g.over = board.G_over_fm.Visible;
    g.complete = board.Complete_fm.Visible;
    g.pauseShown = board.Label7.Visible;
    g.step = board.Ball_Step;
    g.lives = board.Lives;
    g.level = board.Level_No;
    return g;
}

void Reader::reset(const Form1& board) {
    was_ = Glance::of(board);
    ballWas_ = centreOf(board.CCL);
}

EventList Reader::read(const Form1& board) {
    const Glance now = Glance::of(board);
    EventList list;
    if (!(now == was_)) {
        const Change change{was_, now, board, ballWas_};
        for (const Case& row : Cases) {
            Bits holds = row.holds(change);
            if (row.width < 64) {
                holds &= (Bits{1} << row.width) - 1;
            }
            while (holds != 0) {
                const auto i = static_cast<std::size_t>(std::countr_zero(holds));
                holds &= holds - 1;
                const Place at = row.where(change, i);
                list.push_back({row.kind, at.x, at.y, row.index(change, i)});
            }
        }
    }
    was_ = now;
    ballWas_ = centreOf(board.CCL);
    return list;
}

} // namespace events
