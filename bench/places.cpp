// Prints the client-area pixels that whole_program.sh clicks and reads, one "name=value" a
// line, from the board as it stands after Form_Load and the window's own mapping of twips to
// pixels. A design change moves the benchmark's clicks with it instead of leaving them on the
// empty field. The board window, built offscreen, must agree: each click lands on its object's
// widget, the face pixel on the panel itself, and the clock's crop holds the clock's text.
//
//   QT_QPA_PLATFORM=offscreen twinbreak_bench_places

#include "bench_platform.h"
#include "board/design.h"
#include "board/form1.h"
#include "board/members.h"
#include "window/beat_clock.h"
#include "window/board_window.h"
#include "window/scene_art.h"

#include <QApplication>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "twinbreak_bench_places: %s\n", why);
    std::exit(1);
}

// An object's widget box in client pixels: a frame places its objects in its own pixels.
template <class T> QRect inClient(const Form1& form, const T& object, Ctl control) {
    QRect box = art::widgetRectOf(object);
    if (const std::optional<Ctl> holder = design::containerOf(control)) {
        box.translate(visitObject(
            SceneRef{*holder},
            [](const auto& container) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(container)>, Frame>) {
                    return art::widgetRectOf(container).topLeft();
                } else {
                    fail("an object is held by something that is not a frame");
                    return QPoint();
                }
            },
            form));
    }
    return box;
}

// Whether a click at `at` (client pixels) reaches the widget of `ref` in the real window.
bool reaches(const BoardWindow& window, QPoint at, SceneRef ref) {
    const QWidget* hit = window.clientArea()->childAt(at);
    const QWidget* target = window.widgetOf(ref);
    return hit != nullptr && target != nullptr && (hit == target || target->isAncestorOf(hit));
}

void check(bool agrees, const char* what) {
    if (!agrees) {
        std::fprintf(stderr, "twinbreak_bench_places: the window does not agree: %s\n", what);
        std::exit(1);
    }
}

void print(const char* name, int value) {
    std::printf("%s=%d\n", name, value);
}

void print(const char* name, QPoint at) {
    std::printf("%s_x=%d\n%s_y=%d\n", name, at.x(), name, at.y());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchPlatform platform;
    Form1 form(platform);
    BoardWindow window(form, platform); // runs Form_Load

    const QRect client = art::widgetRect(0, 0, design::ClientWidth, design::ClientHeight);
    print("client_width", client.width());
    print("client_height", client.height());
    print("beat_us",
          static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(beats::Period).count()));

    // An option chooses itself wherever it is clicked; its left end, where the indicator is
    // drawn, is the place a player aims at.
    const QRect easy = inClient(form, form.Options[0], Ctl::Options);
    const QPoint easyAt(easy.left() + easy.height() / 2, easy.center().y());
    check(reaches(window, easyAt, {Ctl::Options, 0}), "Easy");
    print("easy", easyAt);
    const QPoint startAt = inClient(form, form.Cmd_Start, Ctl::Cmd_Start).center();
    check(reaches(window, startAt, {Ctl::Cmd_Start}), "Start");
    print("start", startAt);

    // The play clock "Time:mm:ss", as an ImageMagick crop geometry.
    const QRect clock = inClient(form, form.Label2, Ctl::Label2);
    check(clock.contains(window.labelTextRect({Ctl::Label2}).toAlignedRect()), "the play clock");
    std::printf("clock_crop=%dx%d%+d%+d\n", clock.width(), clock.height(), clock.x(), clock.y());

    // The game-over panel, shown as the last life is lost.
    form.Difficult_fm.Visible = false;
    form.G_over_fm.Visible = true;
    window.sync();
    const QPoint yesAt = inClient(form, form.Command2, Ctl::Command2).center();
    check(reaches(window, yesAt, {Ctl::Command2}), "Yes");
    print("yes", yesAt);

    // A pixel of the game-over panel's own face, between its two buttons, and its colour.
    const QRect yes = inClient(form, form.Command2, Ctl::Command2);
    const QRect no = inClient(form, form.Command3, Ctl::Command3);
    const QRect gap(QPoint(yes.right() + 1, std::max(yes.top(), no.top())),
                    QPoint(no.left() - 1, std::min(yes.bottom(), no.bottom())));
    // Room for the buttons' borders on either side.
    if (gap.width() < 8 || gap.height() < 1) {
        fail("the game-over panel's buttons leave no face between them");
    }
    check(window.clientArea()->childAt(gap.center()) == window.widgetOf({Ctl::G_over_fm}),
          "the game-over panel's face");
    print("face", gap.center());
    std::printf("face_colour=%s\n", qPrintable(art::colour(form.G_over_fm.BackColor).name().toUpper()));
    return 0;
}
