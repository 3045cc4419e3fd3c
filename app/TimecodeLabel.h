#pragma once

#include <QString>
#include <QWidget>

#include <utility>

// The large time code digits, in the window's font and colours like a label.
// A new value repaints only the characters that changed and never asks the
// window for a new layout: at 30 values a second a label's relayout and full
// repaint were most of the display's cost. Disabled, it draws in the
// disabled colours (the pause and freeze blink).
class TimecodeLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TimecodeLabel(const QString &sText, QWidget *parent = nullptr);

    QString text() const { return sText; }
    void setText(const QString &sText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Pixels from the left edge where character i starts; one entry more
    // than the text has characters. Widths come from the font's advances.
    static QList<qreal> characterEdges(const QFontMetricsF &metrics, const QString &sText, qreal rWidth);
    // The first and one past the last character that differ; {0, 0} when
    // equal. Texts of different length differ everywhere.
    static std::pair<int, int> changedCharacters(const QString &sOld, const QString &sNew);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString sText;
};
