#pragma once

#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>
#include <QWidget>

// The large time code digits, in the window's font and colours like a label.
// A new value repaints only the characters that changed and never asks the
// window for a new layout: at 30 values a second a label's relayout and full
// repaint were most of the display's cost. Glyphs are laid out once per font
// and reused. Disabled, it draws in the disabled colours (the pause and
// freeze blink).
class TimecodeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeLabel(const QString &sText, QWidget *parent = nullptr);

    QString text() const { return sText; }
    void setText(const QString &sText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Glyph
    {
        qreal rAdvance = 0;
        QStaticText text;
    };
    const Glyph &glyph(QChar character) const;
    // Pixels from the left edge where each character starts, and one more
    // where the last ends, with the text centred in rWidth.
    QList<qreal> characterEdges(qreal rWidth) const;
    // Bold glyphs may reach a little past their advance.
    int overhang() const;

    QString sText;
    mutable QHash<QChar, Glyph> glyphs; // for the current font
};
