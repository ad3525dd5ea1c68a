// Draws the game's pictures and its desktop icon, so that they are changed in code and redrawn
// rather than edited by hand. Usage: draw_pictures <assets-dir>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double pi = 3.14159265358979323846;

// Blends two colours channel by channel, alpha included: t = 0 gives a and t = 1 gives b. The
// callers keep t within 0 to 1, so no channel leaves its range.
QColor mix(const QColor& a, const QColor& b, double t) {
    const auto at = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(at(a.redF(), b.redF()), at(a.greenF(), b.greenF()), at(a.blueF(), b.blueF()),
                            at(a.alphaF(), b.alphaF()));
}

// Takes the gradient by value and hands it back, so that one with its stops can be built inside a
// single expression and passed straight to a fill.
template <class Gradient> Gradient withStops(Gradient g, const QGradientStops& stops) {
    g.setStops(stops);
    return g;
}

// A gradient drawn in a unit circle, stretched onto an ellipse.
QBrush stretched(const QGradientStops& stops, QPointF centre, double rx, double ry) {
    QBrush brush(withStops(QRadialGradient(QPointF(0, 0), 1), stops));
    // The scale applies to the unit circle first and the move second; the other way round, the
    // centre would be scaled as well. Past the ellipse the brush repeats its last stop, so a last
    // stop with zero alpha leaves the rest of a filled area untouched.
    brush.setTransform(QTransform().translate(centre.x(), centre.y()).scale(rx, ry));
    return brush;
}

// Every raster picture, and every shadow layer, is made here. Each call has a fresh painter, so a
// paint function may leave its pen, brush, font or clip changed without affecting the next
// picture. The fill has to come first, because a new QImage holds undefined pixels.
QImage draw(int w, int h, QColor ground, const std::function<void(QPainter&)>& paint) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(ground);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint(p);
    return img;
}

// Two box passes each way come close enough to a gaussian for soft shadows.
QImage blurred(QImage a, int r) {
    for (int pass = 0; pass < 4; ++pass) {
        // Even passes average along rows and odd ones along columns. Splitting the blur this way
        // costs 2r + 1 reads a pixel and pass instead of a whole square: for 1600 by 900 at r =
        // 10, 21 reads in each of 4 passes, about 121 million in all.
        const bool vertical = pass % 2;
        QImage b(a.size(), a.format());
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                int s[4] = {0, 0, 0, 0}, n = 0;
                for (int d = -r; d <= r; ++d) {
                    const int xx = vertical ? x : x + d, yy = vertical ? y + d : y;
                    // Samples outside the image are left out of both the sum and the count, so the
                    // borders do not fade. With r = 10 a pixel in column 0 averages 11 samples
                    // rather than 21. For r of zero or more, d = 0 is inside the image, so n is at
                    // least 1 and the division below is defined.
                    if (xx < 0 || yy < 0 || xx >= a.width() || yy >= a.height())
                        continue;
                    const QRgb c = a.pixel(xx, yy); // premultiplied, so averaging is right
                    s[0] += qAlpha(c), s[1] += qRed(c), s[2] += qGreen(c), s[3] += qBlue(c), ++n;
                }
                // The result goes to a second image because the neighbours still need the
                // unblurred values. It keeps the input's premultiplied format, for which pixel and
                // setPixel pass the stored value through unconverted.
                b.setPixel(x, y, qRgba(s[1] / n, s[2] / n, s[3] / n, s[0] / n));
            }
        }
        a = b;
    }
    return a;
}

// The shape is painted alone on a transparent layer as large as the painter's device, blurred, and
// laid over the picture at the origin. The shape must therefore be in device coordinates. The
// painter's clip still limits where the shadow lands. Two passes each way spread it by up to twice
// the radius.
void softShadow(QPainter& p, const QPainterPath& shape, QColor color, int radius) {
    const QImage layer = draw(p.device()->width(), p.device()->height(), Qt::transparent,
                              [&](QPainter& lp) { lp.fillPath(shape, color); });
    p.drawImage(0, 0, blurred(layer, radius));
}

QPainterPath ellipse(QPointF c, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// An egg, its fuller end along +x before it is turned by `angle` degrees.
QPainterPath egg(QPointF c, double a, double b, double angle) {
    QPolygonF poly;
    for (int i = 0; i < 240; ++i) {
        const double t = 2 * pi * i / 240;
        // The cosine term swells the half where x is positive and narrows the other: at 60 degrees
        // the height is multiplied by 1.08, at 120 degrees by 0.92.
        poly << QPointF(a * std::cos(t), b * std::sin(t) * (1 + 0.16 * std::cos(t)));
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    // The turn is applied about the origin before the move to c. With y running down, a positive
    // angle turns clockwise on screen, so the core's -38 lifts its fuller end to the upper right.
    return QTransform().translate(c.x(), c.y()).rotate(angle).map(path);
}

// Paints from back to front: ground, cast shadow, the shell's inside, core, bands, then light and
// shade over the whole shell. The order matters, as each layer hides part of the one before. The
// ground's ellipse is sized so that the picture's corners fall at about 0.999 of its radius, where
// the last stop is reached.
void background(QPainter& p) {
    // Pale cream in the middle, darkening softly towards the edges.
    p.fillRect(0, 0, 1600, 900,
               stretched({{0, QColor(0xf7f0e0)},
                          {0.47, QColor(0xf1e7d1)},
                          {0.72, QColor(0xe2d2b4)},
                          {1, QColor(0xc4ad8c)}},
                         QPointF(800, 450), 960 * 1.18, 540 * 1.18));
    const QPainterPath sphere = ellipse(QPointF(795, 470), 385, 370);
    // Cast shadow: the light comes from the upper left.
    p.fillRect(
        0, 0, 1600, 900,
        stretched({{0, QColor(60, 35, 40, 120)}, {1, QColor(60, 35, 40, 0)}}, QPointF(860, 825), 430, 70));

    // The bands are discs round a point near the lower right; the smaller ones come later and
    // overlap the larger like shingles, leaving the opening round that point.
    const QPointF hub(1040, 700);
    const double openingR = 285, innerR = openingR + 42, outerR = 740;
    const QPainterPath opening = ellipse(hub, openingR, openingR * 0.94);

    // The shell's inside, only under the opening, so no dark fringe shows round the outer edge.
    p.fillPath(sphere.intersected(ellipse(hub, 340, 330)),
               withStops(QRadialGradient(QPointF(960, 640), 420),
                         {{0, QColor(0x4a1c3e)}, {0.6, QColor(0x2a0d24)}, {1, QColor(0x12040e)}}));
    // From here on nothing spills past the sphere's outline, including the soft shadow and the
    // wide strokes, until the clip is narrowed to the shell and finally switched off.
    p.setClipPath(sphere);
    const QPainterPath core = egg(QPointF(1000, 655), 170, 128, -38);
    softShadow(p, core.translated(14, 14), QColor(10, 0, 8, 200), 10);
    p.fillPath(
        core, withStops(QRadialGradient(QPointF(930, 590), 250, QPointF(900, 560)), {{0, QColor(0xf6e9e2)},
                                                                                     {0.35, QColor(0xd2b2c0)},
                                                                                     {0.75, QColor(0x8c5d80)},
                                                                                     {1, QColor(0x3e1936)}}));
    // The rim of the opening darkens the core next to it.
    p.strokePath(opening, QPen(QColor(18, 4, 14, 150), 60));
    // A narrower stroke over the wide one makes the shade deepen towards the edge in two steps.
    // Both are centred on the opening's outline, and the bands painted later cover their outer
    // halves.
    p.strokePath(opening, QPen(QColor(18, 4, 14, 120), 26));

    const int bands = 10;
    const QColor cream(0xf5e9d2), mauve(0xb4839f), taupe(0x9c8270), plum(0x5a2a4c);
    // Goes from outerR at t = 0 to innerR at t = 1, in steps that shrink on the way: the first
    // band has radius 740 and the second about 683, while the last two have about 353 and 327.
    const auto radius = [&](double t) { return innerR + (outerR - innerR) * std::pow(1 - t, 1.25); };
    for (int k = 0; k < bands; ++k) {
        const double t = double(k) / (bands - 1), r = radius(t);
        // Each centre drifts, so the bands are wider on the upper left than near the opening.
        const QPointF c = hub + QPointF(-(1 - t) * 38, (1 - t) * 26);
        const QPainterPath edge = ellipse(c, r, r * 0.95);
        // Each disc reaches from its outer edge right down to the opening, so a band needs no
        // inner outline: the next, smaller disc covers the rest of it.
        const QPainterPath disc = edge.subtracted(opening), band = disc.intersected(sphere);
        // These strokes are the band's shadow on the larger one beneath. They go down before the
        // fill, which then hides their inner halves and leaves 11 and 4 pixels outside the edge.
        p.strokePath(disc, QPen(QColor(70, 25, 55, 35), 22));
        p.strokePath(disc, QPen(QColor(70, 25, 55, 55), 8));
        // The power keeps the outer bands near cream for longer: halfway in, at t = 0.5, the mix
        // is only about 0.38 of the way to mauve.
        const QColor base = mix(cream, mauve, std::pow(t, 1.4)), dusk = mix(taupe, plum, t);
        // Dark where the next band tucks over this one, light along its own raised edge.
        const double under = k + 1 < bands ? radius((k + 1.0) / (bands - 1)) / r : openingR / r;
        p.fillPath(band, withStops(QRadialGradient(c, r), {{0, mix(base, dusk, 0.7)},
                                                           {under, mix(base, dusk, 0.4)},
                                                           {under + (1 - under) * 0.55, base},
                                                           {1, mix(base, Qt::white, 0.3)}}));
        // Saving and restoring brings the sphere clip back. Without it each band's clip would be
        // intersected with those before, and little would be left to paint on.
        p.save();
        p.setClipPath(band, Qt::IntersectClip);
        p.strokePath(edge, QPen(QColor(255, 250, 240, 150), 3));
        p.restore();
    }

    const QPainterPath shell = sphere.subtracted(opening);
    // With the opening cut out of the clip, only the outer half of the next stroke shows, 3.5 of
    // its 7 pixels, and the shading that follows cannot touch the core.
    p.setClipPath(shell, Qt::IntersectClip);
    p.strokePath(opening, QPen(QColor(0xe9d6dc), 7)); // the shell's thickness at the opening
    // Roundness: a soft light at the upper left, a darker limb towards the lower right.
    p.fillPath(shell, withStops(QRadialGradient(QPointF(620, 290), 520),
                                {{0, QColor(255, 252, 244, 90)}, {1, QColor(255, 252, 244, 0)}}));
    // Clear up to 0.55 of the radius, 286 pixels from its centre, then darker towards 520; beyond
    // that the last stop carries on.
    p.fillPath(shell, withStops(QRadialGradient(QPointF(700, 380), 520), {{0.55, QColor(80, 35, 60, 0)},
                                                                          {0.85, QColor(80, 35, 60, 40)},
                                                                          {1, QColor(60, 20, 45, 140)}}));
    // The outline is stroked without a clip so that both halves of its width show.
    p.setClipping(false);
    p.strokePath(sphere, QPen(QColor(110, 70, 70, 70), 1.5));
}

// Sizes are in pixels, so the text does not depend on the screen's resolution. Qt substitutes
// another font where this one is not installed, and the lettering then changes with the machine
// that draws it.
QFont smallFont(int px) {
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void prizeWidePlate(QPainter& p) {
    p.setFont(smallFont(8));
    p.setPen(QColor(0x707070));
    p.drawText(QRectF(2, 0, 30, 10), Qt::AlignLeft | Qt::AlignVCenter, "width");
    p.drawText(QRectF(2, 9, 30, 10), Qt::AlignLeft | Qt::AlignVCenter, "plate");
    p.setPen(Qt::NoPen);
    p.setBrush(
        withStops(QRadialGradient(QPointF(33, 8.5), 4), {{0, QColor(0xff6a5a)}, {1, QColor(0xc81818)}}));
    p.drawEllipse(QPointF(34, 9.5), 3.6, 3.6);
    p.fillRect(QRectF(0, 22, 40, 8), QColor(0x101010));
    QPainterPath arc;
    arc.moveTo(5, 29);
    // A quadratic curve gets only halfway to its control point: the arc peaks at y = 24.25, inside
    // the dark strip that runs from 22 to 30.
    arc.quadTo(20, 19.5, 35, 29);
    p.strokePath(arc, QPen(QColor(0xf6eca2), 1.4));
}

void prizeStrongPlate(QPainter& p) {
    p.setPen(QPen(QColor(0xa0a0a0), 1));
    // A one-pixel pen centred on half coordinates fills whole pixels, so the frame covers exactly
    // the outermost ring of the 40 by 30 picture and stays sharp.
    p.drawRect(QRectF(0.5, 0.5, 39, 29));
    p.setPen(QPen(QColor(0xd42020), 2));
    p.setBrush(QColor(0xdedede));
    p.drawEllipse(QPointF(20, 9.5), 5.5, 5.5);
    p.setFont(smallFont(8));
    p.setPen(Qt::black);
    p.drawText(QRectF(1, 17, 38, 11), Qt::AlignCenter, "stronge");
}

void prizeHugeBall(QPainter& p) {
    const QPointF c(20, 15);
    p.setBrush(stretched(
        {{0, QColor(0x8c8c8c)}, {0.35, QColor(0xbdbab6)}, {0.75, QColor(0xf2eeea)}, {1, QColor(0xe4dcd8)}}, c,
        18.5, 13.5));
    p.setPen(QPen(QColor(0x8a1010), 2));
    // The two-pixel pen adds 1 to each radius, reaching 19.5 and 14.5 from the centre and leaving
    // half a pixel free at each side.
    p.drawEllipse(c, 18.5, 13.5);
}

void prizeSuperBall(QPainter& p) {
    // A wide loop; from its right side the pen runs on into an S, drawn from its foot upwards.
    QPainterPath line;
    line.moveTo(23.5, 15);
    line.cubicTo(22, 4, 3, 5, 3, 14.5);
    line.cubicTo(3, 24, 21, 25, 23.5, 15);
    line.cubicTo(24, 21, 29, 24.5, 33, 22.5);
    line.cubicTo(37.5, 20, 36, 15.5, 32, 13.5);
    line.cubicTo(28, 11.5, 28.5, 5, 33, 5);
    line.cubicTo(35, 5, 36.5, 6, 37, 7.5);
    // Starts a separate stroke, so the slanting bar is not joined to the end of the S.
    line.moveTo(29, 17.5);
    line.lineTo(35.5, 10);
    const QPen pen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // softShadow fills its shape, so the open line is first turned into the outline its pen would
    // leave; filling the line itself would shade the areas it encloses.
    softShadow(p, QPainterPathStroker(pen).createStroke(line).translated(1.5, 2), QColor(0, 0, 0, 110), 1);
    p.strokePath(line, pen);
}

// A glossy black bomb lit from the upper left, its neck and fuse pointing to the upper right.
void drawBomb(QPainter& p, QPointF c, double r, bool lit) {
    const QPointF dir(std::cos(-pi / 4), std::sin(-pi / 4)), neckBase = c + dir * (r * 0.82);
    const QPointF tip = neckBase + dir * (r * 0.32);
    const auto at = [&](double x, double y) { return tip + QPointF(r * x, r * y); };
    QPainterPath fuse;
    fuse.moveTo(tip);
    if (lit) {
        // This end point is repeated below as the centre of the spark; the two must change
        // together.
        fuse.quadTo(at(0.1, -0.4), at(0.5, -0.35));
    } else {
        fuse.cubicTo(at(0.1, -0.45), at(0.65, -0.5), at(0.6, -0.15));
        fuse.cubicTo(at(0.55, 0.1), at(0.3, 0.05), at(0.38, -0.1));
    }
    // The lower limit keeps the fuse visible on the small bomb: for r = 8.5 the product is under
    // 0.8, so 1.2 is used, while r = 24 gives 2.16.
    p.strokePath(fuse, QPen(QColor(0xe8c020), std::max(1.2, r * 0.09), Qt::SolidLine, Qt::RoundCap));
    QPainterPath neck;
    neck.addRect(QRectF(-r * 0.2, -r * 0.34, r * 0.4, r * 0.44));
    // The neck is built upright about the origin, then turned 45 degrees clockwise, which points
    // its upper end along dir.
    p.fillPath(QTransform().translate(neckBase.x(), neckBase.y()).rotate(45).map(neck),
               withStops(QRadialGradient(neckBase - dir * r * 0.1, r * 0.5),
                         {{0, QColor(0x5a5a60)}, {1, QColor(0x141416)}}));

    p.setPen(Qt::NoPen);
    p.setBrush(
        withStops(QRadialGradient(c, r, c + QPointF(-r * 0.45, -r * 0.45)),
                  {{0, QColor(0x75757c)}, {0.3, QColor(0x303034)}, {0.8, QColor(0x0c0c0e)}, {1, Qt::black}}));
    p.drawEllipse(c, r, r);
    const QPointF shine = c + QPointF(-r * 0.38, -r * 0.42);
    p.setBrush(withStops(QRadialGradient(shine, r * 0.36),
                         {{0, QColor(255, 255, 255, 230)}, {1, QColor(255, 255, 255, 0)}}));
    p.drawEllipse(shine, r * 0.36, r * 0.26);
    if (lit) {
        const QPointF end = at(0.5, -0.35);
        p.setBrush(withStops(
            QRadialGradient(end, r * 0.45),
            {{0, QColor(255, 255, 230)}, {0.35, QColor(255, 190, 40, 230)}, {1, QColor(255, 120, 0, 0)}}));
        p.drawEllipse(end, r * 0.45, r * 0.45);
    }
}

void prizeTnt(QPainter& p) {
    p.fillRect(0, 0, 40, 30,
               withStops(QRadialGradient(QPointF(19, 16), 16),
                         {{0.45, QColor(0xfff1a8)}, {0.75, QColor(0xfff8d6)}, {1, QColor(Qt::white)}}));
    drawBomb(p, QPointF(18.5, 17), 8.5, true);
}

void bomb(QPainter& p) {
    softShadow(p, ellipse(QPointF(34, 66), 23, 4.5), QColor(0, 0, 0, 120), 2);
    drawBomb(p, QPointF(31, 40), 24, false);
}

// Icon geometry for a given size, in whole pixels where it matters so that 16 px stays crisp.
struct IconLayout {
    QRectF top, bottom;
    QPointF ball;
    double radius, corner;
};

// For n = 16 the edge and bar are 2 pixels, so the bars fill rows 2 to 3 and 12 to 13, and the
// ball of radius 3 spans 5 to 11, leaving one clear pixel on either side. For n = 256 the bars are
// 32 high with corners of 14.4, and the ball's radius is 48.64.
IconLayout iconLayout(int n) {
    const double bar = std::max(2.0, std::round(n * 0.125)), edge = std::round(n * 0.125);
    return {QRectF(edge, edge, n - 2 * edge, bar), QRectF(edge, n - edge - bar, n - 2 * edge, bar),
            QPointF(n / 2.0, n / 2.0), n <= 16 ? 3 : n * 0.19, n < 32 ? 0 : bar * 0.45};
}

// Shared by the shaded PNG icons and the SVG, so that a change here reaches both. The flat colours
// of the smallest icon are set separately in icon.
const QColor paddleLight(0x5f9cf0), paddleDark(0x2358b0), ballLight(0xffc0a0), ballMid(0xf26a3c),
    ballDark(0xc8381a);

void icon(QPainter& p, int n) {
    const IconLayout l = iconLayout(n);
    const bool tiny = n < 32; // too few pixels for shading: flat colours read better
    p.setPen(Qt::NoPen);
    for (const QRectF& bar : {l.top, l.bottom}) {
        p.setBrush(tiny ? QBrush(QColor(0x2f6fd0))
                        : QBrush(withStops(QLinearGradient(bar.topLeft(), bar.bottomLeft()),
                                           {{0, paddleLight}, {1, paddleDark}})));
        p.drawRoundedRect(bar, l.corner, l.corner);
    }
    // The highlight sits 0.4 of the radius to the left and above the centre. The SVG says the same
    // with fx and fy of 0.3, since 0.5 - 0.4 * 0.5 = 0.3 of the ball's box; change them together.
    const QPointF focus = l.ball - QPointF(l.radius, l.radius) * 0.4;
    p.setBrush(tiny ? QBrush(QColor(0xe4502a))
                    : QBrush(withStops(QRadialGradient(l.ball, l.radius, focus),
                                       {{0, ballLight}, {0.35, ballMid}, {1, ballDark}})));
    p.drawEllipse(l.ball, l.radius, l.radius);
}

// The 256 px drawing again, as a scalable file.
QString iconSvg() {
    const IconLayout l = iconLayout(256);
    const auto bar = [&](const QRectF& r) {
        // Each arg call fills the lowest-numbered marker still left, so the calls must keep the
        // order of the markers. Plain markers are formatted without regard to locale, so 14.4
        // keeps its dot.
        return QString(R"svg(  <rect x="%1" y="%2" width="%3" height="%4" rx="%5" fill="url(#paddle)"/>
)svg")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(l.corner);
    };
    return QString(
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="paddle" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="%1"/>
      <stop offset="1" stop-color="%2"/>
    </linearGradient>
    <radialGradient id="ball" cx="0.5" cy="0.5" r="0.5" fx="0.3" fy="0.3">
      <stop offset="0" stop-color="%3"/>
      <stop offset="0.35" stop-color="%4"/>
      <stop offset="1" stop-color="%5"/>
    </radialGradient>
  </defs>
)svg")
               .arg(paddleLight.name(), paddleDark.name(), ballLight.name(), ballMid.name(),
                    ballDark.name()) +
           bar(l.top) + bar(l.bottom) +
           QString(R"svg(  <circle cx="%1" cy="%2" r="%3" fill="url(#ball)"/>
</svg>
)svg")
               .arg(l.ball.x())
               .arg(l.ball.y())
               .arg(l.radius);
}

// Returns ok unchanged, so that a save can be reported and added to the overall result in one
// expression.
bool written(bool ok, const QString& path) {
    if (!ok)
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so the default has to be set
    // before that. Offscreen lets the tool run without a display; a value the caller has already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before text is drawn, as Qt's fonts rely on it. It also removes Qt's own options from
    // argc and argv, which is why the argument count is checked only afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <assets-dir>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = out.mkpath("icons");
    const std::tuple<const char*, int, int, void (*)(QPainter&)> pictures[] = {
        {"background.jpg", 1600, 900, background},
        {"prize_wide_plate.jpg", 40, 30, prizeWidePlate},
        {"prize_strong_plate.jpg", 40, 30, prizeStrongPlate},
        {"prize_huge_ball.jpg", 40, 30, prizeHugeBall},
        {"prize_super_ball.jpg", 40, 30, prizeSuperBall},
        {"prize_tnt.jpg", 40, 30, prizeTnt},
        {"bomb.jpg", 72, 74, bomb},
    };
    for (const auto& [name, w, h, paint] : pictures) {
        // JPEG has no alpha, so the pictures start from opaque white and are converted to a format
        // without it before saving.
        const QImage img = draw(w, h, Qt::white, paint).convertToFormat(QImage::Format_RGB32);
        // The save stands to the left of ok on purpose: with the two swapped, the first failure
        // would short-circuit the rest, and later files would be neither written nor reported.
        ok = written(img.save(out.filePath(name), "JPG", 92), out.filePath(name)) && ok;
    }
    for (int n : {16, 32, 48, 64, 128, 256}) {
        // One arg call fills both markers, giving icons/hicolor/16x16 for n = 16.
        const QString dir = QString("icons/hicolor/%1x%1").arg(n),
                      path = out.filePath(dir + "/twinbreak.png");
        const QImage img = draw(n, n, Qt::transparent, [n](QPainter& p) { icon(p, n); });
        // The directory must exist before the save, which does not create it. A failure of either
        // is reported under the file's path.
        ok = written(out.mkpath(dir) && img.save(path, "PNG"), path) && ok;
    }
    QFile svg(out.filePath("icons/twinbreak.svg"));
    ok = written(svg.open(QIODevice::WriteOnly | QIODevice::Truncate) && svg.write(iconSvg().toUtf8()) > 0,
                 svg.fileName()) &&
         ok;
    return ok ? 0 : 1;
}
