// What the board window shows: its size and frame, the opening scene, the stacking of the layers,
// and how little each sync asks to repaint.

#include "board/members.h"
#include "board/rules.h"
#include "window/scene_art.h"
#include "window/scene_slots.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Probe {
    const char* what;
    QPoint at; // client pixels: twips / 15
    unsigned rgb;
};

unsigned darkest(const QImage& image, const QRect& area) {
    unsigned least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            least = std::min({least, unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p))});
        }
    }
    return least;
}

int count(const QImage& image, const QRect& area, unsigned rgb) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += (image.pixel(x, y) & 0xFFFFFFU) == rgb ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST_F(WindowTest, ClientAreaIsFixedAtTheDesignSizeWithoutMinimizeOrMaximize) {
    // The design's twips, 15 to a pixel.
    const QSize client(static_cast<int>(design::ClientWidth / art::TwipsPerPixel),
                       static_cast<int>(design::ClientHeight / art::TwipsPerPixel));
    EXPECT_EQ(window.clientArea()->size(), client);
    EXPECT_EQ(grab().size(), client);
    EXPECT_EQ(window.clientArea()->geometry().top(), window.menuBar()->height());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.size(), window.minimumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Level_1"));
}

TEST(BoardWindowPlacement, FrameIsCentredOnTheScreen) {
    struct Case {
        const char* what;
        QMargins frame;
        QRect screen;
        QPoint client;
    };
    // Any window: an odd width and height, so that a half pixel is rounded.
    const QSize window(641, 509);
    const std::array<Case, 3> cases{{
        {"no window manager", QMargins(), QRect(0, 0, 1280, 800), QPoint(320, 146)},
        {"a title bar and thin borders", QMargins(1, 30, 1, 1), QRect(0, 0, 1280, 800), QPoint(320, 160)},
        {"a second screen, below a panel", QMargins(), QRect(1920, 32, 1920, 1048), QPoint(2560, 302)},
    }};
    for (const Case& c : cases) {
        const QRect placed = BoardWindow::centredClient(window, c.frame, c.screen);
        EXPECT_EQ(std::pair(placed.x(), placed.y()), std::pair(c.client.x(), c.client.y())) << c.what;
        EXPECT_EQ(placed.size(), window);
    }
}

TEST_F(WindowTest, OpensCentredOnTheScreen) {
    activate(); // by then the platform has told the frame's size
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // The offscreen screen is narrower than the window, and its platform keeps windows on it;
    // vertically the board fits.
    EXPECT_LE(std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())), 1);
}

TEST_F(WindowTest, OpeningSceneShowsStripsFieldOutlineAndDifficultyPanel) {
    const QImage shot = grab();
    const std::array<Probe, 10> probes{{
        {"left strip", {10, 200}, 0xE0E0E0},
        {"right strip, 9975 to 10305", {676, 200}, 0xE0E0E0},
        {"top strip", {300, 10}, 0xC0C0C0},
        {"bottom strip, from 7035", {300, 480}, 0xC0C0C0},
        {"field outline, left at 315", {21, 200}, 0x000000},
        {"field outline, top at 315", {300, 21}, 0x000000},
        {"field outline, right edge at 9990", {665, 200}, 0x000000},
        {"line under the counters at 1890", {750, 126}, 0x000000},
        {"difficulty panel face", {368, 207}, 0xC0C0C0},
        {"Start button face, white highlight text", {356, 280}, 0xFFFFFF},
    }};
    for (const auto& probe : probes) {
        EXPECT_EQ(rgb(shot, probe.at), probe.rgb) << probe.what;
    }
}

TEST_F(WindowTest, PowerLabelsAreGreyedUntilEnabled) {
    struct Case {
        bool enabled;
        bool blackInk;
    };
    const QPoint powers = widget(Ctl::Powers)->pos();
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        form.Magics[0].Enabled = c.enabled;
        window.sync();
        const QRect text = window.labelTextRect({Ctl::Magics, 0}).toAlignedRect().translated(powers);
        const QImage shot = grab();
        EXPECT_EQ(darkest(shot, text) < 60, c.blackInk) << "enabled " << c.enabled;
        if (!c.enabled) {
            // The engraved look: the text in shadow grey over its white copy.
            EXPECT_GT(count(shot, text, 0x808080), 0);
            EXPECT_GT(count(shot, text, 0xFFFFFF), 0);
        }
    }
}

TEST_F(WindowTest, BricksAndPaddlesCoverTheBallAndTheBallCoversAPrize) {
    // A red brick at its design place 4935, 2415 (pixels 329, 161, 33 x 20), the ball straddling
    // its left edge at 4785, 2475 (pixels 319, 165, 19 across) and a prize under the ball's left half.
    const Colour red = 0x000000FF;
    form.Difficult_fm.Visible = false;
    form.Obj[8].Visible = true;
    form.Obj[8].BackColor = red;
    form.CCL.Visible = true;
    form.CCL.Left = 4785;
    form.CCL.Top = 2475;
    form.ImgPrize[2].Visible = true;
    form.ImgPrize[2].Left = 4485;
    form.ImgPrize[2].Top = 2475;
    window.sync();
    QImage shot = grab();
    EXPECT_EQ(rgb(shot, {334, 172}), 0xFF0000U) << "the brick hides the ball where they overlap";
    EXPECT_EQ(rgb(shot, {324, 175}), 0x000000U) << "the ball shows beside the brick, over the prize";

    form.Obj[8].Visible = false;
    form.plate[0].Visible = true;
    form.plate[0].Left = 4935;
    form.plate[0].Top = 2475;
    form.plate[0].BackColor = red;
    window.sync();
    shot = grab();
    EXPECT_EQ(rgb(shot, {334, 172}), 0xFF0000U) << "the paddle hides the ball";
    EXPECT_EQ(rgb(shot, {324, 175}), 0x000000U);
}

// The painting draws a label as its text alone, at its left and top: it has no back to fill and no
// room to align the text in. A label of the design that needs either needs its painting first.
TEST_F(WindowTest, EveryLabelIsAnAutoSizedTransparentText) {
    scene::forEachObject([&](const auto& entry) {
        if constexpr (std::is_same_v<EntryElement<decltype(entry)>, Label>) {
            using Elements = scene::Elements<typename std::remove_cvref_t<decltype(entry)>::type>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                const Label& label = Elements::at(form.*entry.member, i);
                EXPECT_TRUE(label.AutoSize) << scene::nameOf(entry.control) << "(" << i << ")";
                EXPECT_TRUE(label.Transparent) << scene::nameOf(entry.control) << "(" << i << ")";
            }
        }
    });
}

TEST_F(WindowTest, PauseLabelIsDrawnOverTheTopStripCutByTheClientEdge) {
    form.Label7.Visible = true;
    window.sync();
    const QRectF text = window.labelTextRect({Ctl::Label7});
    EXPECT_LT(text.top(), 0.0);
    // Between the strip's border rows its face is light grey; the black is the label's text.
    const QRect onStrip(text.toAlignedRect().left(), 2, text.toAlignedRect().width(), 17);
    EXPECT_EQ(darkest(grab(), onStrip), 0U);
}

TEST_F(WindowTest, BeatAtTheDifficultyPanelRepaintsNothing) {
    const QRect lives = window.labelTextRect({Ctl::Label3}).toAlignedRect();
    window.beat(); // the first ball tick rewrites "Life :3" as "Life:3"
    EXPECT_FALSE(window.lastRepaint().isEmpty());
    EXPECT_TRUE((window.lastRepaint() - lives.adjusted(-4, -4, 4, 4)).isEmpty());

    window.beat();
    EXPECT_TRUE(window.lastRepaint().isEmpty());
}

TEST_F(WindowTest, MovingOnlyTheBallRepaintsItsOldAndNewPlaces) {
    startGame();
    window.beat(); // the paddles take their resting colour
    const auto ballPixels = [this] {
        return QRectF(form.CCL.Left / 15.0, form.CCL.Top / 15.0, form.CCL.Width / 15.0,
                      form.CCL.Height / 15.0)
            .toAlignedRect();
    };
    const QRect before = ballPixels();
    form.Ball_Step = {60, 60};
    window.beat();
    const QRect after = ballPixels();
    ASSERT_NE(before, after);

    const QRegion repainted = window.lastRepaint();
    EXPECT_TRUE((QRegion(before).united(after) - repainted).isEmpty());
    EXPECT_LE(repainted.boundingRect().width(), before.united(after).width() + 8);
    for (std::uint8_t i = 0; i < form.Obj.size(); ++i) {
        ASSERT_TRUE(form.Obj[i].Visible);
        EXPECT_FALSE(repainted.intersects(widget(Ctl::Obj, i)->geometry())) << "brick " << int(i);
    }
}

TEST_F(WindowTest, EveryReachableControlHasAnAccessibleName) {
    struct Case {
        SceneRef ref;
        const char* name;
    };
    const std::array<Case, 8> cases{{
        {{Ctl::plate, 0}, "Bottom paddle"},
        {{Ctl::plate, 1}, "Top paddle"},
        {{Ctl::Obj, 12}, "Brick 12"},
        {{Ctl::Cmd_Start}, "Start"},
        {{Ctl::VB_Exit2}, "Exit Game"},
        {{Ctl::Difficult_fm}, "Select Difficulty Level"},
        {{Ctl::Options, 3}, "Very Hard"},
        {{Ctl::Powers}, "Powers"},
    }};
    for (const Case& c : cases) {
        QWidget* w = window.widgetOf(c.ref);
        ASSERT_NE(w, nullptr) << c.name;
        // What a screen reader is told.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr) << c.name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), c.name);
    }
}

namespace {

using namespace keys;

// Counts the paint events of every widget of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == &window_) {
            ++paints;
        }
        return false;
    }

private:
    QWidget& window_;
};

void start(Form1& form, BoardWindow& window) {
    form.chooseOption(0);
    form.Cmd_Start_Click();
    window.sync();
    window.beat(); // the ball tick sees the ball at rest, so that Ctrl launches it
}

void launch(Form1& form, BoardWindow& window) {
    form.Form_KeyDown(KeyCtrl, CtrlOnly);
    form.Form_KeyUp(KeyCtrl, 0);
    window.sync();
    for (int beat = 0; beat < 4; ++beat) {
        window.beat();
    }
}

// The next ball tick finds the ball beyond the bottom of the field: the life is lost.
void loseTheBall(Form1& form, BoardWindow& window) {
    form.Ball_Y = form.GScreen.Top + form.GScreen.Height + 1000;
    window.beat();
}

struct StillPhase {
    const char* name;
    void (*reach)(Form1&, BoardWindow&);
    bool (*reached)(const Form1&);
};

void PrintTo(const StillPhase& phase, std::ostream* out) {
    *out << phase.name;
}

class StillPhaseTest : public WindowTest, public testing::WithParamInterface<StillPhase> {};

const std::array<StillPhase, 5> StillPhases{{
    {"DifficultyPanel", [](Form1&, BoardWindow& window) { window.beat(); },
     [](const Form1& form) { return form.Difficult_fm.Visible; }},
    {"Pause",
     [](Form1& form, BoardWindow& window) {
         start(form, window);
         launch(form, window);
         form.Form_KeyDown(KeySpace, 0);
         form.Form_KeyUp(KeySpace, 0);
         window.sync();
     },
     [](const Form1& form) { return form.Label7.Visible && !form.Timer1.Enabled; }},
    {"BallAtRestAfterALostLife",
     [](Form1& form, BoardWindow& window) {
         start(form, window);
         launch(form, window);
         loseTheBall(form, window);
     },
     [](const Form1& form) { return form.Lives == 2 && form.Timer1.Enabled && !form.Timer2.Enabled; }},
    {"GameOver",
     [](Form1& form, BoardWindow& window) {
         start(form, window);
         launch(form, window);
         form.Lives = 1;
         loseTheBall(form, window);
     },
     [](const Form1& form) { return form.G_over_fm.Visible; }},
    {"LevelComplete",
     [](Form1& form, BoardWindow& window) {
         start(form, window);
         launch(form, window);
         // No prize lies under a brick, so none is freed to fall behind the panel.
         for (Image& prize : form.ImgPrize) {
             prize.Top = -10000;
         }
         for (PushButton& brick : form.Obj) {
             brick.Visible = false;
         }
         window.beat();
     },
     [](const Form1& form) { return form.Complete_fm.Visible; }},
}};

} // namespace

TEST_P(StillPhaseTest, ASecondOfBeatsRepaintsNothing) {
    GetParam().reach(form, window);
    ASSERT_TRUE(GetParam().reached(form));
    window.beat(); // the phase's own first tick may still change the scene
    QApplication::processEvents();

    PaintCounter counter(window);
    QRegion asked;
    for (int beat = 0; beat < 64; ++beat) {
        window.beat();
        asked += window.lastRepaint();
    }
    QApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty()) << "asked to repaint " << asked.boundingRect().x() << ","
                                 << asked.boundingRect().y() << " " << asked.boundingRect().width() << "x"
                                 << asked.boundingRect().height();
    EXPECT_EQ(counter.paints, 0);
}

INSTANTIATE_TEST_SUITE_P(Window, StillPhaseTest, testing::ValuesIn(StillPhases),
                         [](const testing::TestParamInfo<StillPhase>& info) { return info.param.name; });

// The frame of a beat leaves as the beat ends, not on a later pass of the event loop.
TEST_F(WindowTest, ABeatInFlightPaintsTheBallBeforeItReturns) {
    start(form, window);
    launch(form, window);
    QApplication::processEvents();
    ASSERT_NE(form.Ball_Step[0], 0);

    PaintCounter counter(window);
    window.beat();
    ASSERT_FALSE(window.lastRepaint().isEmpty());
    EXPECT_GT(counter.paints, 0);
    const int painted = counter.paints;
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, painted) << "the beat left a repaint to the event loop";
}

TEST_F(WindowTest, EveryWindowlessObjectIsRepaintedWhenItIsShownOrHidden) {
    std::vector<SceneRef> objects(design::WindowlessStack.begin(), design::WindowlessStack.end());
    for (std::uint8_t k = 0; k < form.Magics.size(); ++k) {
        objects.push_back({Ctl::Magics, k});
    }
    for (const SceneRef ref : objects) {
        const auto flip = [&] {
            visitObject(
                ref, [](auto& object) { object.Visible = !object.Visible; }, form);
        };
        flip();
        window.sync();
        EXPECT_FALSE(window.lastRepaint().isEmpty()) << int(ref.control) << "(" << int(ref.index) << ")";
        flip();
        window.sync();
    }
}

TEST_F(WindowTest, EveryWindowedObjectsWidgetFollowsItsVisibility) {
    std::vector<SceneRef> objects(design::WindowedStack.begin(), design::WindowedStack.end());
    objects.insert(objects.end(), design::TabOrder.begin(), design::TabOrder.end());
    for (const SceneRef ref : objects) {
        const auto flip = [&] {
            return visitObject(
                ref,
                [](auto& object) {
                    object.Visible = !object.Visible;
                    return object.Visible;
                },
                form);
        };
        const bool shown = flip();
        window.sync();
        EXPECT_EQ(window.widgetOf(ref)->isHidden(), !shown)
            << int(ref.control) << "(" << int(ref.index) << ")";
        flip();
        window.sync();
    }
}

namespace {

// The largest difference of any colour channel between two pixels.
int channelDifference(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether a pixel's centre lies within a pixel and a half of the ball's outline or of the inner
// edge of its border: where the antialiasing blends.
bool onTheBallsEdge(const Shape& ball, QPoint pixel) {
    const QRectF box = art::boxOf(ball);
    const QPointF centre = box.center();
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    const double x = (pixel.x() + 0.5 - centre.x()) / a;
    const double y = (pixel.y() + 0.5 - centre.y()) / b;
    const double r = std::hypot(x, y);
    const double reach = 1.5 / std::min(a, b);
    const double inner = 1.0 - ball.BorderWidth / std::min(a, b);
    return std::abs(r - 1.0) < reach || (ball.BorderWidth > 0 && std::abs(r - inner) < reach);
}

} // namespace

TEST_F(WindowTest, TheBallFromItsSpriteIsTheBallDrawnInPlaceUpToItsEdge) {
    // Every place within a pixel across and down (the ball moves by whole twips, 15 to a pixel),
    // in the ball's colours and sizes, one after another so that the kept pictures are reused and
    // replaced as they would be in play. The reference draws the ball in place on the same board.
    struct Case {
        float left, top, width, height;
        Colour fill;
        int border;
    };
    std::vector<Case> cases;
    for (int twip = 0; twip < 15; ++twip) {
        cases.push_back({4785.0F + twip, 2475.0F + float((twip * 7) % 15), 285, 285, colours::Black, 1});
    }
    cases.push_back({4790, 2480, 370, 330, colours::Black, 1}); // Huge Ball
    cases.push_back({4791, 2483, 285, 285, colours::Green, 1}); // Super Ball
    cases.push_back({4791, 2483, 285, 285, colours::Green, 3});
    cases.push_back({4785, 2475, 285, 285, colours::Black, 1}); // back to the first, after the others
    form.Difficult_fm.Visible = false;
    form.CCL.Visible = false;
    window.sync();
    const QImage without = grab().convertToFormat(QImage::Format_RGB32);
    for (const Case& c : cases) {
        form.CCL.Left = c.left;
        form.CCL.Top = c.top;
        form.CCL.Width = c.width;
        form.CCL.Height = c.height;
        form.CCL.FillColor = c.fill;
        form.CCL.BorderWidth = c.border;
        form.CCL.Visible = true;
        window.sync();
        const QImage shot = grab().convertToFormat(QImage::Format_RGB32);
        QImage reference = without;
        {
            QPainter inPlace(&reference);
            art::paintShape(inPlace, form.CCL);
        }
        int touched = 0;
        int worst = 0;
        int offTheEdge = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const int difference = channelDifference(shot.pixel(x, y), reference.pixel(x, y));
                worst = std::max(worst, difference);
                offTheEdge += difference > 0 && !onTheBallsEdge(form.CCL, {x, y}) ? 1 : 0;
                touched += reference.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
            }
        }
        const std::string at = std::to_string(c.left) + ", " + std::to_string(c.top);
        EXPECT_GT(touched, 200) << at << ": the ball is on the board";
        EXPECT_LE(worst, 2) << at;
        EXPECT_EQ(offTheEdge, 0) << at;
        form.CCL.Visible = false;
        window.sync();
    }
}
