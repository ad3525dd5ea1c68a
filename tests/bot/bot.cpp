#include "bot.h"
#include "board/powers.h"
#include "board/rules.h"

#include "invariants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bot {

std::size_t standingBricks(const Form1& form) {
    return static_cast<std::size_t>(
        std::count_if(form.Obj.begin(), form.Obj.end(), [](const PushButton& b) { return b.Visible; }));
}

namespace {

using session::Control;
using session::control;
using session::Event;
using session::Kind;

using namespace keys;
using rules::BombReach;
using rules::PaddleStep;
using rules::PrizeFall;

constexpr float Deadband = 150;     // twips off the aim at which the paddle is left alone
constexpr int LookAheadBeats = 400; // the ball crosses the field in fewer
constexpr std::uint64_t PauseBeats = 32;
constexpr std::uint64_t TrappedBeats = 3 * BeatsPerSecond;
constexpr int RidingBeats = 8; // a ball passes the top paddle's height in at most five

void tap(std::vector<Event>& out, std::int16_t key, std::int16_t shift = 0) {
    out.push_back({Kind::KeyDown, key, shift});
    out.push_back({Kind::KeyUp, key, 0});
}

void clickWithPress(std::vector<Event>& out, Control clicked) {
    const auto c = static_cast<std::int32_t>(clicked);
    out.push_back({Kind::MouseDown, c});
    out.push_back({Kind::MouseUp, c});
    out.push_back({Kind::Click, c});
}

bool atRest(const Form1& form) {
    return form.Ball_Step[0] == 0 && form.Ball_Step[1] == 0;
}

// How many standing bricks a bomb dropped where the ball is now would clear.
int bombYield(const Form1& form) {
    const float bx = form.CCL.Left;
    const float by = form.CCL.Top;
    int cleared = 0;
    for (const auto& brick : form.Obj) {
        const float dx = std::fabs(brick.Left - bx);
        const float dy = std::fabs(brick.Top - by);
        if (brick.Visible && dx > 0 && dx < BombReach && dy > 0 && dy < BombReach) {
            ++cleared;
        }
    }
    return cleared;
}

bool bombAlreadyHere(const Form1& form) {
    return std::any_of(form.TNT_Img.begin(), form.TNT_Img.end(), [&](const Image& bomb) {
        return bomb.Visible && bomb.Left == form.CCL.Left && bomb.Top == form.CCL.Top;
    });
}

// The beats until a falling prize's bottom edge lies inside the paddle's height: the first and the last.
struct Window {
    bool open = false;
    std::uint64_t first = 0, last = 0;
};

Window catchWindow(const Image& prize, const PictureBox& paddle) {
    const float bottom = prize.Top + prize.Height;
    const float low = paddle.Top - bottom;                  // the fall that reaches the paddle's top
    const float high = paddle.Top + paddle.Height - bottom; // the fall that reaches its bottom
    if (high <= PrizeFall) {
        return {};
    }
    const auto first = static_cast<std::uint64_t>(std::max(1.0F, std::floor(low / PrizeFall) + 1));
    const auto last = static_cast<std::uint64_t>(std::ceil(high / PrizeFall) - 1);
    return {first <= last, first, last};
}

// Whether the ball, as it now stands, breaks a brick before it comes back down to the bottom
// paddle: the board played forward on a copy, with no key held and the paddles kept under the
// ball, as the player will keep them, so that the top paddle mirrors it as it will.
bool breaksOnItsWay(Form1 ahead) {
    ahead.Key_Hold = 0;
    ahead.Key_Dir = 0;
    const std::size_t standing = standingBricks(ahead);
    const float fieldLeft = ahead.GScreen.Left;
    const float fieldRight = ahead.GScreen.Left + ahead.GScreen.Width;
    bool left = false;
    for (int t = 0; t < LookAheadBeats; ++t) {
        PictureBox& paddle = ahead.plate[0];
        paddle.Left = std::clamp(ahead.CCL.Left + ahead.CCL.Width / 2 - paddle.Width / 2, fieldLeft,
                                 fieldRight - paddle.Width);
        ahead.Beat();
        if (standingBricks(ahead) < standing) {
            return true;
        }
        const bool down = ahead.CCL.Top + ahead.CCL.Height > ahead.plate[0].Top;
        if (!ahead.Timer1.Enabled || atRest(ahead) || (left && down)) {
            return false;
        }
        left = left || !down;
    }
    return false;
}

// How many of a grid of fresh steps, leaving the paddle to the right (sign 1) or to the left (-1),
// would break a brick: what a player weighs when choosing the arrow to hold.
int chances(const Form1& afterContact, int sign) {
    constexpr int Grid = 3;
    const int low = 35;
    const int high = std::max(low + 1, static_cast<int>(afterContact.Speed_Max) - 1);
    int hits = 0;
    for (int i = 0; i < Grid; ++i) {
        for (int j = 0; j < Grid; ++j) {
            Form1 ahead = afterContact;
            const int across = low + (high - low) * (2 * i + 1) / (2 * Grid);
            const int up = low + (high - low) * (2 * j + 1) / (2 * Grid);
            ahead.Ball_Step = {static_cast<std::int16_t>(sign * across), static_cast<std::int16_t>(up)};
            hits += breaksOnItsWay(ahead) ? 1 : 0;
        }
    }
    return hits;
}

} // namespace

void Player::act(const Form1& form, std::uint64_t beat, std::vector<Event>& out) {
    const std::size_t standing = standingBricks(form);
    if (standing < standing_) {
        lastBreak_ = beat;
    }
    standing_ = standing;

    if (form.Difficult_fm.Visible || form.G_over_fm.Visible || form.Complete_fm.Visible) {
        onPanel(form, out);
        lastBreak_ = beat;
        return;
    }
    inPlay(form, beat, out);
}

void Player::releaseKeys(const Form1& form, std::vector<Event>& out) {
    if (form.Key_Hold == -1 || heldArrow_ != 0) {
        out.push_back({Kind::KeyUp, heldArrow_ != 0 ? heldArrow_ : form.Key_Dir, 0});
    }
    heldArrow_ = 0;
}

void Player::onPanel(const Form1& form, std::vector<Event>& out) {
    releaseKeys(form, out);
    if (form.G_over_fm.Visible) {
        careless_ = false;
        nextGameOver_ = 0;
        clickWithPress(out, control(Ctl::Command2));
        return;
    }
    if (form.Complete_fm.Visible) {
        ++completions_;
        if (options_.cycleDifficulties && form.Level_No == 7 && !newGameAtThisLevel_) {
            // New Game keeps the level, so level 7 comes once more at the next difficulty.
            difficulty_ = (difficulty_ + 1) % form.Options.size();
            newGameAtThisLevel_ = true;
            out.push_back({Kind::Click, static_cast<std::int32_t>(control(&Form1::VBNGame))});
            return;
        }
        newGameAtThisLevel_ = false;
        if (options_.replayEvery > 0 && completions_ % options_.replayEvery == 0) {
            out.push_back({Kind::Click, static_cast<std::int32_t>(control(Ctl::VB_Replay))});
            return;
        }
        clickWithPress(out, control(Ctl::Cmdlevel));
        return;
    }
    out.push_back({Kind::Choose, static_cast<std::int32_t>(difficulty_)});
    clickWithPress(out, control(Ctl::Cmd_Start));
}

Player::Place Player::placeOf(const Form1& form) {
    return {form.Ball_X, form.Ball_Y, form.CCL.Width, form.CCL.Height, form.Ball_Step, standingBricks(form)};
}

const Intercept& Player::intercept(const Form1& form, std::uint64_t beat) {
    const std::uint64_t since = beat - predictedAt_;
    if (beat >= predictedAt_ && since < course_.size() && course_[since] == placeOf(form)) {
        return intercept_;
    }
    predictedAt_ = beat;
    course_.assign(1, placeOf(form));
    intercept_ = {};
    // Play the board forward with the paddles still: it shares the platform, and with no key held
    // the ticks draw nothing from it.
    Form1 ahead = form;
    ahead.Key_Hold = 0;
    ahead.Key_Dir = 0;
    for (int t = 0; t < LookAheadBeats; ++t) {
        ahead.Beat();
        if (!ahead.Timer1.Enabled || atRest(ahead)) {
            break;
        }
        const bool bottom = ahead.CCL.Top + ahead.CCL.Height > ahead.plate[0].Top;
        if (bottom || ahead.CCL.Top < ahead.plate[1].Top + ahead.plate[1].Height) {
            intercept_ = {true, bottom, beat + static_cast<std::uint64_t>(t), ahead.CCL.Left};
            break;
        }
        course_.push_back(placeOf(ahead));
    }
    return intercept_;
}

// The arrow to hold now: 0 for none, KeyLeft or KeyRight.
std::int16_t Player::steer(const Form1& form, std::uint64_t beat, const Intercept& next) const {
    const PictureBox& paddle = form.plate[0];
    const float fieldLeft = form.GScreen.Left;
    const float fieldRight = form.GScreen.Left + form.GScreen.Width;
    const float width = paddle.Width;
    const auto clampLeft = [&](float left) { return std::clamp(left, fieldLeft, fieldRight - width); };

    // Aim the paddle's middle under the ball's middle: then both paddles' tests hold with room to spare.
    float aim = clampLeft(paddle.Left);
    std::uint64_t due = std::numeric_limits<std::uint64_t>::max();
    if (next.found) {
        aim = clampLeft(next.ballLeft + form.CCL.Width / 2 - width / 2);
        due = next.beat;
    }
    if (careless_ || lettingGo_ || leavingRide_) {
        // Keep the paddle at the far end of the field from where the ball comes.
        const float middle = (fieldLeft + fieldRight) / 2;
        aim = next.ballLeft < middle ? fieldRight - width : fieldLeft;
        return paddle.Left > aim + Deadband ? KeyLeft : paddle.Left < aim - Deadband ? KeyRight : 0;
    }

    // A falling prize is worth a detour when the ball leaves time to come back.
    for (const Image& prize : form.ImgPrize) {
        if (!prize.Visible) {
            continue;
        }
        const Window w = catchWindow(prize, paddle);
        if (!w.open) {
            continue;
        }
        const float catchAt = clampLeft(prize.Left + prize.Width / 2 - width / 2);
        const float lo = prize.Left - width + Deadband;
        const float hi = prize.Left + prize.Width - Deadband;
        if (next.found && aim > lo && aim < hi) {
            break; // the ball's aim catches it too
        }
        const auto reach = [](float from, float to) {
            return static_cast<std::uint64_t>(std::fabs(to - from) / PaddleStep) + 2;
        };
        const std::uint64_t there = reach(paddle.Left, catchAt);
        const bool inTime = there <= w.last;
        const bool back = !next.found || beat + std::max(there, w.first) + reach(catchAt, aim) < due;
        if (inTime && back) {
            aim = catchAt;
            break;
        }
    }

    if (next.found && next.bottom && next.beat <= beat) {
        // The ball meets the bottom paddle's row in the coming beat. With no key held the paddle
        // mirrors it; a held arrow moves the paddle first and then draws fresh steps: Left sends the
        // ball right, Right sends it left.
        const float ballLeft = next.ballLeft;
        const float ballRight = next.ballLeft + form.CCL.Width;
        const auto meets = [&](float left) { return ballLeft < left + width && ballRight > left; };
        const bool leftMeets = meets(clampLeft(paddle.Left - PaddleStep));
        const bool rightMeets = meets(clampLeft(paddle.Left + PaddleStep));
        if (!meets(paddle.Left)) {
            return leftMeets ? KeyLeft : rightMeets ? KeyRight : (aim < paddle.Left ? KeyLeft : KeyRight);
        }
        // A ball beyond a side wall's limit flips its step at every beat. Fresh steps away from that
        // wall may free it; fresh steps towards it would trap it, moving only up and down.
        if (ballLeft > fieldRight - form.CCL.Width) {
            return rightMeets ? KeyRight : 0;
        }
        if (ballLeft < fieldLeft) {
            return leftMeets ? KeyLeft : 0;
        }
        const bool stalled =
            beat - lastBreak_ > static_cast<std::uint64_t>(options_.stallSeconds) * BeatsPerSecond;
        if (!stalled || breaksOnItsWay(form)) {
            return 0;
        }
        // Mirroring has broken nothing for a while and would not now: hold the arrow that more of
        // the possible fresh steps reward.
        Form1 contact = form;
        contact.Key_Hold = 0;
        contact.Key_Dir = 0;
        contact.Beat();
        const bool right = chances(contact, 1) >= chances(contact, -1);
        if (right ? leftMeets : rightMeets) {
            return right ? KeyLeft : KeyRight;
        }
        return leftMeets ? KeyLeft : rightMeets ? KeyRight : 0;
    }
    if (paddle.Left > aim + Deadband) {
        return KeyLeft;
    }
    if (paddle.Left < aim - Deadband) {
        return KeyRight;
    }
    return 0;
}

void Player::inPlay(const Form1& form, std::uint64_t beat, std::vector<Event>& out) {
    if (pausing_) {
        if (beat >= pauseEnds_) {
            tap(out, KeySpace);
            pausing_ = false;
        }
        return;
    }
    if (!form.Timer1.Enabled) {
        // Stopped behind our back (a New Game after a stop keeps Timer1 off): Space starts all three.
        releaseKeys(form, out);
        tap(out, KeySpace);
        return;
    }
    if (atRest(form)) {
        releaseKeys(form, out);
        lastBreak_ = beat;
        lettingGo_ = false;
        outsideSince_ = 0;
        // The launch needs a ball whose Left did not change in the latest tick.
        if (form.Ball_Prev[0] == form.CCL.Left) {
            tap(out, KeyCtrl, CtrlOnly);
        }
        return;
    }
    if (options_.gameOverEverySeconds > 0 && !careless_) {
        if (nextGameOver_ == 0) {
            nextGameOver_ = beat + static_cast<std::uint64_t>(options_.gameOverEverySeconds) * BeatsPerSecond;
        } else if (beat >= nextGameOver_) {
            careless_ = true;
        }
    }
    if (options_.pauseEverySeconds > 0) {
        if (nextPause_ == 0) {
            nextPause_ = beat + static_cast<std::uint64_t>(options_.pauseEverySeconds) * BeatsPerSecond;
        } else if (beat >= nextPause_) {
            releaseKeys(form, out);
            tap(out, KeySpace);
            pausing_ = true;
            pauseEnds_ = beat + PauseBeats;
            nextPause_ = 0;
            return;
        }
    }

    // A ball that stays beyond a side wall's limit will never come back into the field by itself,
    // and mirrored it never reaches a brick: a player lets it go and takes a new one.
    const bool outside = form.Ball_X > form.GScreen.Left + form.GScreen.Width - form.CCL.Width ||
                         form.Ball_X < form.GScreen.Left;
    outsideSince_ = outside ? (outsideSince_ == 0 ? beat : outsideSince_) : 0;
    if (outside && !lettingGo_ && beat - outsideSince_ > TrappedBeats) {
        lettingGo_ = true;
        ++ballsLetGo_;
    }

    // A ball inside the top paddle's height with the paddle under it has its vertical step flipped
    // at every beat and rides along the paddle from wall to wall for as long as the paddle follows:
    // the player takes the paddle away until the ball has left that height.
    const PictureBox& top = form.plate[1];
    const bool inTopRow = form.CCL.Top > top.Top && form.CCL.Top < top.Top + top.Height;
    ridingFor_ = inTopRow ? ridingFor_ + 1 : 0;
    if (ridingFor_ > RidingBeats && !leavingRide_) {
        leavingRide_ = true;
        ++ridesLeft_;
    }
    leavingRide_ = leavingRide_ && inTopRow;

    const Intercept& next = intercept(form, beat);
    const bool calm = !next.found || next.beat > beat + 4;
    bool held = form.Key_Hold == -1 && form.Key_Dir == heldArrow_ && heldArrow_ != 0;

    if (calm) {
        for (std::size_t k = 0; k + 1 < form.Magics.size(); ++k) {
            if (form.Magics[k].Enabled && form.Power_On[k] == 0) {
                tap(out, static_cast<std::int16_t>(KeyF1 + static_cast<std::int16_t>(k)));
                held = false;
            }
        }
        const int worth = std::min<int>(3, static_cast<int>(standing_));
        if (form.Magics[powers::TnT].Enabled && worth > 0 && bombYield(form) >= worth &&
            !bombAlreadyHere(form)) {
            tap(out, KeyF5);
            held = false;
        }
    }

    // heldArrow_ is the key the player keeps down; any key-up, a tap's too, makes the game forget it
    // until the key's next repeat.
    const std::int16_t want = steer(form, beat, next);
    if (want == heldArrow_ && want != 0) {
        const bool repeatDue = options_.keyRepeatBeats > 0 &&
                               beat - lastRepeat_ >= static_cast<std::uint64_t>(options_.keyRepeatBeats);
        if (!held || repeatDue) {
            out.push_back({Kind::KeyDown, want, 0});
            lastRepeat_ = beat;
        }
        return;
    }
    if (heldArrow_ != 0) {
        out.push_back({Kind::KeyUp, heldArrow_, 0});
    }
    heldArrow_ = want;
    if (want != 0) {
        out.push_back({Kind::KeyDown, want, 0});
        lastRepeat_ = beat;
    }
}

Game::Game(std::uint64_t seed, const Options& options) : platform_(seed), form_(platform_), player_(options) {
    log_.seed = seed;
    form_.Form_Load();
    standing_ = standingBricks(form_);
    lives_ = form_.Lives;
    check("load");
}

void Game::send(const Event& event) {
    if (!session::reachable(form_, event)) {
        ++stats_.unreachableEvents;
        return;
    }
    if (event.kind == Kind::KeyDown && event.a == KeyF5 && form_.Magics[powers::TnT].Enabled &&
        std::count_if(form_.TNT_Img.begin(), form_.TNT_Img.end(), [](const Image& b) { return b.Visible; }) ==
            2) {
        ++stats_.powersUsed[powers::TnT];
    }
    session::send(form_, platform_, event);
    session::append(log_.events, event);
    check("an event");
}

void Game::beat() {
    pending_.clear();
    const std::uint64_t draws = platform_.draws();
    player_.act(form_, beats_, pending_);
    stats_.lookAheadDrew = stats_.lookAheadDrew || platform_.draws() != draws;
    for (const Event& event : pending_) {
        if (platform_.ended()) {
            return;
        }
        send(event);
    }
    if (ticks_) {
        ticks_(form_);
    } else {
        form_.Beat();
    }
    session::append(log_.events, {Kind::Beats, 1});
    ++beats_;
    if (beats_ % BeatsPerSecond == 0) {
        platform_.nextSecond();
        session::append(log_.events, {Kind::NextSecond});
    }
    check("a beat");
    observe();
}

void Game::check(const char* after) {
    if (!stats_.brokenInvariant.empty()) {
        return;
    }
    const std::string broken = invariants::broken(form_);
    if (!broken.empty()) {
        stats_.brokenInvariant = broken + " after " + after + " at beat " + std::to_string(beats_);
    }
}

void Game::observe() {
    const std::size_t standing = standingBricks(form_);
    if (standing < standing_) {
        stats_.bricksBroken += static_cast<int>(standing_ - standing);
        lastBreak_ = beats_;
    }
    standing_ = standing;
    const bool panel = form_.Difficult_fm.Visible || form_.G_over_fm.Visible || form_.Complete_fm.Visible;
    if (panel) {
        lastBreak_ = beats_;
    }
    const std::uint64_t without = beats_ - lastBreak_;
    stats_.longestWithoutBreak = std::max(stats_.longestWithoutBreak, without);
    if (without > SoftLockBeats && stats_.softLockAt == 0) {
        stats_.softLockAt = beats_;
    }

    if (form_.Complete_fm.Visible && !complete_) {
        stats_.completedLevels.push_back(form_.Level_No);
        const std::size_t level = std::clamp<std::size_t>(form_.Level_No, 1, 7) - 1;
        ++stats_.completedAt[player_.difficulty() % 4][level];
    }
    complete_ = form_.Complete_fm.Visible;
    if (form_.G_over_fm.Visible && !over_) {
        ++stats_.gameOvers;
    }
    over_ = form_.G_over_fm.Visible;
    if (form_.Lives < lives_) {
        stats_.livesLost += lives_ - form_.Lives;
    }
    lives_ = form_.Lives;
    stats_.ballsLetGo = player_.ballsLetGo();
    stats_.ridesLeft = player_.ridesLeft();
    for (std::size_t k = 0; k < enabled_.size(); ++k) {
        if (form_.Magics[k].Enabled && !enabled_[k] && form_.Power_On[k] == 0) {
            ++stats_.prizesCaught;
        }
        enabled_[k] = form_.Magics[k].Enabled;
        if (k < 4 && form_.Power_On[k] == 255 && on_[k] == 0) {
            ++stats_.powersUsed[k];
        }
        on_[k] = form_.Power_On[k];
    }
}

} // namespace bot
