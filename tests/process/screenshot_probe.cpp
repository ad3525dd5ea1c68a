// Reads a compositor's screenshot of a black desktop with one window on it, and tells whether a
// board is drawn there: screenshot_probe <png> <min-width> <min-height>. Prints what it found;
// status 0 when the window covers at least that size and shows a picture, not a plain fill.
// screenshot_probe --plugins prints the folder where this Qt keeps its plugins, and
// screenshot_probe --client-size the board's client area in pixels, as "<width>x<height>".

#include "window/board_widgets.h"

#include <QImage>
#include <QLibraryInfo>
#include <QRect>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The board's background picture alone has thousands of colours; a window that has not drawn
// yet, or a blank one with its title bar, has a few dozen.
constexpr qsizetype PictureColours = 1000;

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::string_view(argv[1]) == "--plugins") {
        std::printf("%s\n", qPrintable(QLibraryInfo::path(QLibraryInfo::PluginsPath)));
        return EXIT_SUCCESS;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--client-size") {
        const QSize client = clientPixels();
        std::printf("%dx%d\n", client.width(), client.height());
        return EXIT_SUCCESS;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <png> <min-width> <min-height>\n", argv[0]);
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QRgb desktop = qRgb(0, 0, 0);
    QRect window;
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (line[x] != desktop) {
                window |= QRect(x, y, 1, 1);
                colours.insert(line[x]);
            }
        }
    }
    std::printf("window %dx%d at %d,%d with %lld colours\n", window.width(), window.height(), window.x(),
                window.y(), static_cast<long long>(colours.size()));
    const bool drawn = window.width() >= std::atoi(argv[2]) && window.height() >= std::atoi(argv[3]) &&
                       colours.size() >= PictureColours;
    return drawn ? EXIT_SUCCESS : EXIT_FAILURE;
}
