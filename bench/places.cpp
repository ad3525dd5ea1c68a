// Prints the client-area pixels that whole_program.sh clicks and reads, one "name=value" a
// line, from the board as it stands after Form_Load and the window's own mapping of twips to
// pixels. A design change moves the benchmark's clicks with it instead of leaving them on the
// empty field.
//
//   twinbreak_bench_places

#include "bench_platform.h"
#include "board/design.h"
#include "board/form1.h"
#include "window/board_window.h"
#include "window/scene_art.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "twinbreak_bench_places: %s\n", why);
    std::exit(1);
}

const Frame& frame(const Form1& form, Ctl control) {
    switch (control) {
    case Ctl::Powers:
        return form.Powers;
    case Ctl::Difficult_fm:
        return form.Difficult_fm;
    case Ctl::G_over_fm:
        return form.G_over_fm;
    case Ctl::Complete_fm:
        return form.Complete_fm;
    default:
        fail("an object is held by something that is not a frame");
    }
}

// An object's widget box in client pixels: a frame places its objects in its own pixels.
template <class T> QRect inClient(const Form1& form, const T& object, Ctl control) {
    QRect box = art::widgetRectOf(object);
    if (const std::optional<Ctl> holder = design::containerOf(control)) {
        box.translate(art::widgetRectOf(frame(form, *holder)).topLeft());
    }
    return box;
}

void print(const char* name, int value) {
    std::printf("%s=%d\n", name, value);
}

void print(const char* name, QPoint at) {
    std::printf("%s_x=%d\n%s_y=%d\n", name, at.x(), name, at.y());
}

} // namespace

int main() {
    BenchPlatform platform;
    Form1 form(platform);
    form.Form_Load();

    const QRect client = art::widgetRect(0, 0, BoardWindow::ClientWidthTwips, BoardWindow::ClientHeightTwips);
    print("client_width", client.width());
    print("client_height", client.height());

    // An option chooses itself wherever it is clicked; its left end, where the indicator is
    // drawn, is the place a player aims at.
    const QRect easy = inClient(form, form.Options[0], Ctl::Options);
    print("easy", QPoint(easy.left() + easy.height() / 2, easy.center().y()));
    print("start", inClient(form, form.Cmd_Start, Ctl::Cmd_Start).center());
    print("yes", inClient(form, form.Command2, Ctl::Command2).center());

    // The play clock "Time:mm:ss", as an ImageMagick crop geometry.
    const QRect clock = inClient(form, form.Label2, Ctl::Label2);
    std::printf("clock_crop=%dx%d%+d%+d\n", clock.width(), clock.height(), clock.x(), clock.y());

    // A pixel of the game-over panel's own face, between its two buttons, and its colour.
    const QRect yes = inClient(form, form.Command2, Ctl::Command2);
    const QRect no = inClient(form, form.Command3, Ctl::Command3);
    const QRect gap(QPoint(yes.right() + 1, std::max(yes.top(), no.top())),
                    QPoint(no.left() - 1, std::min(yes.bottom(), no.bottom())));
    // Room for the buttons' borders on either side.
    if (gap.width() < 8 || gap.height() < 1) {
        fail("the game-over panel's buttons leave no face between them");
    }
    print("face", gap.center());
    std::printf("face_colour=%s\n", qPrintable(art::colour(form.G_over_fm.BackColor).name().toUpper()));
    return 0;
}
