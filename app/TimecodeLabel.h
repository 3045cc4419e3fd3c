#pragma once

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStaticText>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <array>
#include <optional>

// The large time code digits, in the window's font and colours like a label.
// A new value repaints only the characters that changed and never asks the
// window for a new layout: at 30 values a second a label's relayout and full
// repaint were most of the display's cost. Glyphs are laid out once per font
// and reused. Disabled, it draws in the disabled colours (the pause and
// freeze blink).
//
// Where the window's background is one flat colour, the label paints it
// itself (an opaque widget), so a new value paints this widget alone instead
// of the window and every widget between them. There it also keeps the
// pixels of the spans it repainted, read back from the window's image as
// they were painted, and blits a span it has painted before: the frame
// digits come round every second, and blending their anti-aliased glyphs
// anew was the largest part of the display's cost. A value whose span is
// kept is written straight into the window's image and flushed, without the
// widget repaint around it (two thirds of what was left).
class QPainter;

class TimecodeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeLabel(const QString &sText, QWidget *parent = nullptr);

    QString text() const { return sText; }
    void setText(const QString &sText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether it paints its background itself, and the spans it keeps (for
    // the tests).
    bool paintsOwnBackground() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    qsizetype keptSpans() const { return spans.size(); }
    // Values shown by blitting a kept span straight into the window's image.
    quint64 blits() const { return iBlits; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Glyph
    {
        qreal rAdvance = 0;
        QStaticText text;
    };
    const Glyph &glyph(QChar character) const;
    qreal advance(QChar character) const;
    // Pixels from the left edge where each character starts, and one more
    // where the last ends, with the text centred in rWidth.
    void characterEdges(qreal rWidth, QList<qreal> &edges) const;
    // Bold glyphs may reach a little past their advance.
    int overhang() const;
    // The metrics and edges that follow the font and the width.
    void layOut();
    // The brush the window fills the background with, or none where it is
    // not one flat colour (a style sheet, a gradient, a translucent window).
    static std::optional<QBrush> flatBackground(const QWidget *widget);
    void followBackground();
    // A span of the label as painted: its place, what reaches into it and
    // how it was drawn.
    struct SpanKey
    {
        int iLeft = 0;
        int iWidth = 0;
        int iFirst = 0;
        QStringView drawn;
        QRgb background = 0;
        QRgb pen = 0;
        QImage::Format format = QImage::Format_Invalid;
        qreal rScale = 1;
    };
    // The background the window would fill in and the pen, in the colour
    // group of now.
    QBrush windowBackground() const;
    QColor penColour() const;
    // Whether a paint of dirty into target (the window's image, or null) can
    // be kept, with its key.
    bool spanKey(const QPaintDevice *target, const QRect &dirty, const QBrush &background, const QColor &pen,
                 SpanKey &key) const;
    const QImage *keptSpan(const SpanKey &key);
    // Reads the span just painted back from the image it was painted on.
    void keepSpan(QPainter &painter, const QRect &dirty, SpanKey key);
    // Shows dirty from a kept span written straight into the window's image
    // and flushed, past the widget repaint: false where that cannot be done.
    bool blitKept(const QRect &dirty);
    // Whether the window's image shows all of this label and nothing over
    // it: no native window on the way, no ancestor clips it, and no child and
    // no sibling above it or above an ancestor overlaps it, see-through or not.
    bool isUncovered() const;
    void drawGlyphs(QPainter &painter, const QRect &dirty) const;
    // Whether character i, with the glyphs' overhang, reaches into dirty.
    bool reaches(int i, const QRect &dirty) const;
    void forgetSpans();

    QString sText;
    mutable QHash<QChar, Glyph> glyphs; // for the current font
    // Advances of the ASCII characters; negative while not yet known.
    mutable std::array<qreal, 128> asciiAdvances;
    QList<qreal> edges;     // of sText at the current width
    QList<qreal> newEdges;  // reused by setText, so a value allocates nothing
    struct Span
    {
        SpanKey key; // its drawn characters are in sDrawn
        QString sDrawn;
        QImage image;
        quint64 iLastUse = 0;
    };
    QList<Span> spans; // for the current font, size and scale
    quint64 iSpanUses = 0;
    quint64 iBlits = 0;
    qsizetype iSpanBytes = 0;
    qreal rTop = 0;
    int iMargin = 0;
    qreal rFontHeight = 0;
};
