// What any Qt window with a menu bar and text pays, for whole_program.sh to set the game's memory
// and start-up against: a QMainWindow with a File menu and three labels, of the game's client
// size, which the script gives it as twinbreak_bench_places prints it from the game itself:
//   twinbreak_yardstick <client width> <client height>
// It does nothing after it is shown. With TWINBREAK_BENCH_FIRST_FRAME set it reports its
// first drawn frame on stderr, the way the game does.

#include "window/first_frame_stamp.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
    const auto number = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    const QSize client(number(1), number(2));
    if (argc != 3 || client.isEmpty()) {
        std::fprintf(stderr, "usage: %s <client width> <client height>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TwinBreak yardstick"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New Game"));
    file->addAction(QStringLiteral("&About"));
    file->addAction(QStringLiteral("&Help"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);

    auto* central = new QWidget(&window);
    central->setFixedSize(client);
    auto* layout = new QVBoxLayout(central);
    for (const char* text : {"Time:00:00", "Life:3", "Score:0"}) {
        layout->addWidget(new QLabel(QString::fromLatin1(text), central));
    }
    window.setCentralWidget(central);

    std::optional<FirstFrameStamp> stamp;
    if (const char* wanted = std::getenv("TWINBREAK_BENCH_FIRST_FRAME");
        wanted != nullptr && *wanted != '\0') {
        stamp.emplace(*central);
    }
    window.show();
    return QApplication::exec();
}
