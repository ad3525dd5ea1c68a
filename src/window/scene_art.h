#pragma once

#include "board/scene.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QRectF>
#include <QStaticText>

#include <array>
#include <future>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

// How the scene's values become pixels, colours, fonts and pictures, and how the windowless
// objects are painted. Scene places are twips; at 96 dots per inch 15 twips make a pixel.
namespace art {

inline constexpr double TwipsPerPixel = 15.0;

// The exact box in logical pixels, for painting.
QRectF pixelBox(float left, float top, float width, float height);
// The box rounded to whole pixels, for a widget's geometry.
QRect widgetRect(float left, float top, float width, float height);

template <class T> QRectF boxOf(const T& object) {
    return pixelBox(object.Left, object.Top, object.Width, object.Height);
}
template <class T> QRect widgetRectOf(const T& object) {
    return widgetRect(object.Left, object.Top, object.Width, object.Height);
}

// A scene colour, with the system colours of the classic Windows scheme.
QColor colour(Colour c);
// The palette of classic 3-D edges that qDrawWinButton and qDrawWinPanel draw with.
QPalette classicPalette();

// Point sizes become pixel sizes at 96 dots per inch, so the board looks the same on any screen.
int pixelSize(float points);
// Maps the design's Windows faces to installed ones; called once, before any font is made.
void registerFontSubstitutes();

// One QFont per distinct scene font, made the first time it is asked for.
class Fonts {
public:
    QFont font(const Font& scene);

private:
    std::vector<std::pair<Font, QFont>> made_;
};

// The board's pictures, decoded once, on a worker thread from the moment they are made, so
// that the decoding overlaps the building of the window; the first look at one waits for it.
// Of the background only the part a client area of size `shown` shows is decoded, and it is
// kept at four bytes a pixel, the screen's own, so that painting it is a copy; it is as opaque as
// the JPEG it comes from. A missing picture is null.
class Pictures {
public:
    explicit Pictures(QSize shown);
    const QImage& background() const { return decoded().background; }
    const QImage& of(Picture picture) const { return decoded().pictures[static_cast<std::size_t>(picture)]; }

private:
    struct Decoded {
        QImage background;
        std::array<QImage, 7> pictures;
    };
    static Decoded decode(QSize shown);
    const Decoded& decoded() const { return decoding_.get(); }

    std::shared_future<Decoded> decoding_;
};

// Pixels around a label's text that its painting may touch: the engraved copy and antialiasing.
inline constexpr int LabelMargin = 2;

// A caption laid out once per text and font, so that painting only draws it. Its size is the
// text's advance, blanks and all, by the font's height.
struct LaidOutText {
    QStaticText text;
    QSizeF size;
};
LaidOutText layOut(const QString& text, const QFont& font);

// A caption laid out the first time it is measured or painted, and again only after its text or
// font changed: many captions, such as those of hidden panels, are never drawn at all. An empty
// one is never laid out; its size is the font's height alone.
class Caption {
public:
    void set(const QString& text, const QFont& font);
    const QString& text() const { return text_; }
    QSizeF size() const;
    const QStaticText& laidOut() const { return ensure().text; }

private:
    const LaidOutText& ensure() const;

    QString text_;
    QFont font_;
    mutable std::optional<LaidOutText> laidOut_;
    mutable std::optional<double> emptyHeight_;
};

// A label's text laid out once per caption and font. Every label of the design sizes itself to
// its text and is transparent, so the text is all there is to paint, and its alignment has
// nothing to move.
class LabelArt {
public:
    void prepare(const Label& label, Fonts& fonts);
    // Where the text is painted, in the container's pixels.
    QRectF textRect(const Label& label) const;
    void paint(QPainter& painter, const Label& label) const;

private:
    QFont font_;
    Caption text_;
};

// Text in its colour, or greyed in the classic engraved style when disabled.
void paintText(QPainter& painter, QPointF at, const QStaticText& text, const QColor& ink, bool enabled);
void paintShape(QPainter& painter, const Shape& shape);

// Ovals, the ball among them, drawn once for each place they take within a pixel and kept, so
// that painting one is a copy of a small picture. The copy blends the antialiased edge through
// the picture's alpha, which may differ from drawing in place by a step or two of 255 there and
// nowhere else. Shapes off the twip grid, and painters that scale, draw in place.
class OvalSprites {
public:
    void paint(QPainter& painter, const Shape& oval);

private:
    static constexpr int Phases = 15; // twips to a pixel
    struct Style {
        float width = 0, height = 0;
        bool fillSolid = false;
        Colour fill = 0, border = 0;
        int borderWidth = 0;
        bool operator==(const Style&) const = default;
    };
    Style style_;
    std::vector<QImage> sprites_ = std::vector<QImage>(Phases * Phases); // by the place within a pixel
};
void paintLine(QPainter& painter, const Line& line);
void paintImage(QPainter& painter, const Image& image, const QImage& picture);

// The pixels a windowless object may touch, rounded outward with room for borders and text.
QRect repaintArea(const QRectF& painted, int margin);
QRect repaintArea(const Shape& shape);
QRect repaintArea(const Line& line);
QRect repaintArea(const Image& image);

} // namespace art
