/*
 * Paints the scene's labels, shapes, lines and pictures, turning twips into pixels and the scene's
 * colour numbers into Qt colours on the way. What is costly to make is kept: fonts in Fonts, text
 * layouts in Caption, drawn ovals in OvalSprites, and pictures decoded once on another thread. A
 * LabelArt needs prepare() before textRect() or paint(), which use its font and caption. The
 * repaintArea() functions tell which pixels an object may touch, so they must keep up with
 * whatever the painting functions draw.
 */
#include "window/scene_art.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace art {

namespace {

// The "Windows Standard" scheme, by system colour number: the colours the board was designed on.
constexpr std::array<QRgb, 25> SystemColours{
    0xFFC0C0C0, // 0x00 scroll bar
    0xFF008080, // 0x01 desktop
    0xFF000080, // 0x02 active caption
    0xFF808080, // 0x03 inactive caption
    0xFFC0C0C0, // 0x04 menu bar
    0xFFFFFFFF, // 0x05 window background
    0xFF000000, // 0x06 window frame
    0xFF000000, // 0x07 menu text
    0xFF000000, // 0x08 window text
    0xFFFFFFFF, // 0x09 caption text
    0xFFC0C0C0, // 0x0A active border
    0xFFC0C0C0, // 0x0B inactive border
    0xFF808080, // 0x0C application workspace
    0xFF000080, // 0x0D highlight
    0xFFFFFFFF, // 0x0E highlight text
    0xFFC0C0C0, // 0x0F button face
    0xFF808080, // 0x10 button shadow
    0xFF808080, // 0x11 grey text
    0xFF000000, // 0x12 button text
    0xFFC0C0C0, // 0x13 inactive caption text
    0xFFFFFFFF, // 0x14 3-D highlight
    0xFF000000, // 0x15 3-D dark shadow
    0xFFDFDFDF, // 0x16 3-D light
    0xFF000000, // 0x17 tooltip text
    0xFFFFFFE1, // 0x18 tooltip background
};

// The low byte is the index: 0x8000000F gives entry 0x0F, the button face. Nothing is checked
// here; colour() first makes sure that the byte lies within the table.
constexpr QRgb scheme(Colour c) {
    return SystemColours[c & 0xFFu];
}

// The scene asks for family; face is the first choice in its place, and fallback the second.
struct Substitute {
    const char* family;
    const char* face;
    const char* fallback;
};

// Windows faces the design names, and the installed faces nearest to them in shape and width.
constexpr std::array<Substitute, 5> FontSubstitutes{{
    {"Arial", "Liberation Sans", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
    {"Comic Sans MS", "Comic Neue", "DejaVu Sans"},
    {"Narkisim", "Liberation Serif", "DejaVu Serif"},
    {"Nabi", "Liberation Sans", "DejaVu Sans"},
}};

struct PictureFile {
    Picture picture;
    const char* path;
};

// Each entry names its own slot in the decoded pictures, so the order here is free.
constexpr std::array<PictureFile, 6> PictureFiles{{
    {Picture::WidePlate, ":/pictures/prize_wide_plate.jpg"},
    {Picture::StrongPlate, ":/pictures/prize_strong_plate.jpg"},
    {Picture::HugeBall, ":/pictures/prize_huge_ball.jpg"},
    {Picture::SuperBall, ":/pictures/prize_super_ball.jpg"},
    {Picture::TnT, ":/pictures/prize_tnt.jpg"},
    {Picture::Bomb, ":/pictures/bomb.jpg"},
}};

// System colours the drawing itself uses, beyond those the scene names.
constexpr Colour WindowBack = 0x80000005;
constexpr Colour ButtonShadow = 0x80000010;
constexpr Colour GreyText = 0x80000011;
constexpr Colour Highlight3D = 0x80000014;
constexpr Colour DarkShadow3D = 0x80000015;
constexpr Colour Light3D = 0x80000016;

// The offset of the white copy under greyed text: the classic engraved look.
constexpr QPointF EngraveOffset{1, 1};

} // namespace

QRectF pixelBox(float left, float top, float width, float height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel};
}

// Rounds the two edges, not the size, so that widgets sharing an edge in twips share it in pixels.
// With 15 twips to a pixel, left 22 and width 22 give the edges 1 and 3, so a width of 2, where
// rounding the width alone would give 1. pixelBox() keeps the fractions instead.
QRect widgetRect(float left, float top, float width, float height) {
    const auto px = [](double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); };
    const int x = px(left);
    const int y = px(top);
    return {x, y, px(double(left) + width) - x, px(double(top) + height) - y};
}

// A system colour is looked up in the table, and one past its end gives black. Any other number
// holds red in its lowest byte, then green, then blue: 0x0080FF is red 255, green 128, blue 0.
QColor colour(Colour c) {
    if (colours::isSystem(c)) {
        return (c & 0xFFu) < SystemColours.size() ? QColor(scheme(c)) : QColor(Qt::black);
    }
    return {static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
            static_cast<int>((c >> 16) & 0xFFu)};
}

QPalette classicPalette() {
    const QColor face = colour(colours::ButtonFace);
    const QColor text = colour(colours::ButtonText);
    // Qt derives a whole palette from the button face, so the roles not set below have fitting
    // colours too.
    QPalette palette(face);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Light, colour(Highlight3D));
        palette.setColor(group, QPalette::Midlight, colour(Light3D));
        palette.setColor(group, QPalette::Dark, colour(ButtonShadow));
        palette.setColor(group, QPalette::Mid, colour(ButtonShadow));
        palette.setColor(group, QPalette::Shadow, colour(DarkShadow3D));
        palette.setColor(group, QPalette::Base, colour(WindowBack));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    // Has to follow the loop, which gives these roles the plain text colour in the disabled group
    // as well.
    for (const auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, colour(GreyText));
    }
    return palette;
}

// 72 points and 96 pixels to the inch: 8.25 points are 11 pixels, and 10 points are 13.33, rounded
// to 13.
int pixelSize(float points) {
    return static_cast<int>(std::lround(double(points) * 96.0 / 72.0));
}

void registerFontSubstitutes() {
    for (const auto& s : FontSubstitutes) {
        QFont::insertSubstitutions(QString::fromLatin1(s.family),
                                   {QString::fromLatin1(s.face), QString::fromLatin1(s.fallback)});
    }
}

// Each different scene font is made once and kept for as long as this object lives, so the search
// grows with the number of different fonts.
QFont Fonts::font(const Font& scene) {
    for (const auto& [key, made] : made_) {
        if (key == scene) {
            return made;
        }
    }
    QFont made(QString::fromStdString(scene.Name));
    // A size in pixels keeps the text the same size whatever resolution the desktop reports.
    made.setPixelSize(pixelSize(scene.Size));
    made.setWeight(scene.Bold ? QFont::Bold : QFont::Normal);
    made.setItalic(scene.Italic);
    made_.emplace_back(scene, made);
    return made;
}

namespace {

// Decodes a picture; `clip`, in the picture's pixels, limits the decoding to the part shown.
QImage decodeFile(const QString& path, std::optional<QRect> clip = std::nullopt) {
    QImageReader reader(path);
    if (clip) {
        // A clip larger than the picture is cut to it: 800 by 600 on a picture of 640 by 480 asks
        // for 640 by 480.
        reader.setClipRect(*clip & QRect(QPoint(), reader.size()));
    }
    // A file that cannot be read gives a null image, which paintImage() shows as a plain box.
    return reader.read();
}

} // namespace

// Decoding starts here, not at the first request, as std::launch::async demands a thread. A shared
// future can be read more than once, and the last one to go waits for the decoding to end.
Pictures::Pictures(QSize shown)
    : decoding_(std::async(std::launch::async, &Pictures::decode, shown).share()) {}

Pictures::Decoded Pictures::decode(QSize shown) {
    Decoded decoded;
    decoded.background = decodeFile(QStringLiteral(":/pictures/background.jpg"), QRect(QPoint(), shown))
                             .convertToFormat(QImage::Format_RGB32);
    for (const auto& file : PictureFiles) {
        decoded.pictures[static_cast<std::size_t>(file.picture)] = decodeFile(QString::fromLatin1(file.path));
    }
    return decoded;
}

LaidOutText layOut(const QString& text, const QFont& font) {
    LaidOutText laidOut{QStaticText(text), {}};
    // Set before the layout is made: Qt would otherwise guess the format, and could take a caption
    // with tags in it for rich text.
    laidOut.text.setTextFormat(Qt::PlainText);
    laidOut.text.prepare(QTransform(), font);
    const QFontMetricsF metrics(font);
    // The size is the advance by the font's line height, not the extent of the ink, so it does not
    // change in height from one text to another.
    laidOut.size = QSizeF(metrics.horizontalAdvance(text), metrics.height());
    return laidOut;
}

// Both kept measures depend on the font, so both are dropped, and made again only when asked for.
void Caption::set(const QString& text, const QFont& font) {
    text_ = text;
    font_ = font;
    laidOut_.reset();
    emptyHeight_.reset();
}

// An empty caption has no width but still the height of its font, found without laying anything
// out.
QSizeF Caption::size() const {
    if (!text_.isEmpty()) {
        return ensure().size;
    }
    if (!emptyHeight_) {
        emptyHeight_ = QFontMetricsF(font_).height();
    }
    return {0, *emptyHeight_};
}

const LaidOutText& Caption::ensure() const {
    if (!laidOut_) {
        laidOut_ = layOut(text_, font_);
    }
    return *laidOut_;
}

// Has to run again when the caption or the font changes. Place, text colour and Enabled are read
// from the label at each paint and need no new call.
void LabelArt::prepare(const Label& label, Fonts& fonts) {
    font_ = fonts.font(label.font);
    text_.set(QString::fromStdString(label.Caption), font_);
}

// The corner is the label's, the size is the text's, so this can be smaller or larger than the
// label's own box.
QRectF LabelArt::textRect(const Label& label) const {
    return {boxOf(label).topLeft(), text_.size()};
}

void LabelArt::paint(QPainter& painter, const Label& label) const {
    if (text_.text().isEmpty()) {
        return; // nothing to draw, and so nothing to lay out
    }
    painter.setFont(font_);
    paintText(painter, textRect(label).topLeft(), text_.laidOut(), colour(label.ForeColor), label.Enabled);
}

void paintText(QPainter& painter, QPointF at, const QStaticText& text, const QColor& ink, bool enabled) {
    if (enabled) {
        painter.setPen(ink);
        painter.drawStaticText(at, text);
        return;
    }
    // The white copy goes first, one pixel right and down, and the grey text over it; the other
    // way round, white would cover grey. The ink is not used.
    painter.setPen(colour(Highlight3D));
    painter.drawStaticText(at + EngraveOffset, text);
    painter.setPen(colour(ButtonShadow));
    painter.drawStaticText(at, text);
}

namespace {

void paintOval(QPainter& painter, const Shape& shape) {
    const double w = shape.BorderWidth;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A QPen of width 0 still draws a line one pixel wide, so an oval without a border needs
    // NoPen.
    painter.setPen(w > 0 ? QPen(colour(shape.BorderColor), w) : QPen(Qt::NoPen));
    painter.setBrush(shape.FillSolid ? QBrush(colour(shape.FillColor)) : QBrush(Qt::NoBrush));
    // A pen lies half on each side of its outline. In a box of 10 pixels with a border of 2, the
    // outline runs from 1 to 9 and the border fills 0 to 10, inside the box.
    painter.drawEllipse(boxOf(shape).adjusted(w / 2, w / 2, -w / 2, -w / 2));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// Whether the painter puts a pixel of ours on a whole device pixel, so that a picture drawn for a
// place within a pixel lands on the same place.
bool onWholePixels(const QPainter& painter) {
    // Scaling and rotation rank above TxTranslate and fail here; a shift by 3 pixels passes, one
    // by 3.5 does not.
    const QTransform& device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy());
}

} // namespace

// Draws each oval once for each place it takes within a pixel and then copies that picture. Where
// no picture would fit exactly, it draws the oval directly.
void OvalSprites::paint(QPainter& painter, const Shape& oval) {
    // With 15 twips to a pixel, 37 gives 7. Both 37.5, which is no whole twip, and -8, whose
    // remainder is negative, give -1 and so the direct way.
    const auto phase = [](float twips) {
        const double within = std::fmod(double(twips), TwipsPerPixel);
        return within == std::floor(within) && within >= 0 ? static_cast<int>(within) : -1;
    };
    const int across = phase(oval.Left);
    const int down = phase(oval.Top);
    if (across < 0 || down < 0 || !onWholePixels(painter)) {
        paintOval(painter, oval);
        return;
    }
    const Style style{oval.Width,     oval.Height,      oval.FillSolid,
                      oval.FillColor, oval.BorderColor, oval.BorderWidth};
    // The pictures hold one style at a time, and a change of size, colour or border drops them
    // all. Ovals of two styles drawn in turn through one object would be drawn anew each time.
    if (!(style == style_)) {
        style_ = style;
        std::fill(sprites_.begin(), sprites_.end(), QImage());
    }
    // One pixel of room on each side for the antialiasing; the picture's corner is a whole pixel.
    const QRectF box = boxOf(oval);
    // With 15 twips to a pixel, an oval at 37 begins at pixel 2.47, so its picture begins at pixel
    // 1.
    const QPoint corner(static_cast<int>(std::floor(box.left())) - 1,
                        static_cast<int>(std::floor(box.top())) - 1);
    QImage& sprite = sprites_[static_cast<std::size_t>(down * Phases + across)];
    if (sprite.isNull()) {
        const QPoint far(static_cast<int>(std::ceil(box.right())) + 1,
                         static_cast<int>(std::ceil(box.bottom())) + 1);
        sprite =
            QImage(QSize(far.x() - corner.x(), far.y() - corner.y()), QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter drawing(&sprite);
        // The shift is by whole pixels, so the oval keeps its place within a pixel, and the
        // picture fits every later oval of this style with the same two phases.
        drawing.translate(-corner);
        paintOval(drawing, oval);
    }
    painter.drawImage(corner, sprite);
}

void paintShape(QPainter& painter, const Shape& shape) {
    const QRectF box = boxOf(shape);
    const QColor border = colour(shape.BorderColor);
    const double w = shape.BorderWidth;
    if (shape.Kind == ShapeKind::Oval) {
        paintOval(painter, shape);
        return;
    }
    if (shape.FillSolid) {
        painter.fillRect(box, colour(shape.FillColor));
    }
    if (w > 0) {
        // The border lies inside the box, so a strip and the field share their edge pixels.
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), w), border);
        painter.fillRect(QRectF(box.left(), box.bottom() - w, box.width(), w), border);
        // The side strips cross the corners a second time, which does not show because colour()
        // gives opaque colours.
        painter.fillRect(QRectF(box.left(), box.top(), w, box.height()), border);
        painter.fillRect(QRectF(box.right() - w, box.top(), w, box.height()), border);
    }
}

void paintLine(QPainter& painter, const Line& line) {
    QPen pen(colour(line.BorderColor), line.BorderWidth);
    // Flat caps stop the line at its end points; Qt's default square cap would add half the width
    // at each end.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(line.X1 / TwipsPerPixel, line.Y1 / TwipsPerPixel, line.X2 / TwipsPerPixel,
                            line.Y2 / TwipsPerPixel));
}

void paintImage(QPainter& painter, const Image& image, const QImage& picture) {
    const QRectF box = boxOf(image);
    if (picture.isNull()) {
        painter.fillRect(box, colour(colours::ButtonFace));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The whole picture is stretched to fill the box, whatever its proportions.
    painter.drawImage(box, picture, QRectF(picture.rect()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Grows to whole pixels first, then by the margin: 2.4 to 5.2 becomes 2 to 6, and with a margin of
// 1, 1 to 7.
QRect repaintArea(const QRectF& painted, int margin) {
    return painted.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

// Borders lie inside the box, so the one pixel of margin is for soft edges and does not depend on
// the border's width.
QRect repaintArea(const Shape& shape) {
    return repaintArea(boxOf(shape), 1);
}

QRect repaintArea(const Line& line) {
    const QRectF ends(QPointF(line.X1 / TwipsPerPixel, line.Y1 / TwipsPerPixel),
                      QPointF(line.X2 / TwipsPerPixel, line.Y2 / TwipsPerPixel));
    // A line may run leftwards or upwards, which makes a negative size until normalized() turns it
    // round. A level line has no height at all and owes its area to the margin: a width of 3
    // reaches 1.5 pixels to each side, within the margin of 4.
    return repaintArea(ends.normalized(), line.BorderWidth + 1);
}

QRect repaintArea(const Image& image) {
    return repaintArea(boxOf(image), 1);
}

} // namespace art
