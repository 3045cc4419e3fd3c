#pragma once

#include <QBrush>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>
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
// of the window and every widget between them.
class TimecodeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeLabel(const QString &sText, QWidget *parent = nullptr);

    QString text() const { return sText; }
    void setText(const QString &sText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether it paints its background itself (for the tests).
    bool paintsOwnBackground() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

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

    QString sText;
    mutable QHash<QChar, Glyph> glyphs; // for the current font
    // Advances of the ASCII characters; negative while not yet known.
    mutable std::array<qreal, 128> asciiAdvances;
    QList<qreal> edges;     // of sText at the current width
    QList<qreal> newEdges;  // reused by setText, so a value allocates nothing
    qreal rTop = 0;
    int iMargin = 0;
    qreal rFontHeight = 0;
};
