#include "app/TimecodeLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The first and one past the last character that differ; texts of different
// length differ everywhere.
std::pair<int, int> changedCharacters(const QString &sOld, const QString &sNew)
{
    if (sOld.size() != sNew.size())
        return {0, int(std::max(sOld.size(), sNew.size()))};
    int iFirst = 0;
    int iEnd = int(sNew.size());
    while (iFirst < iEnd && sOld.at(iFirst) == sNew.at(iFirst))
        ++iFirst;
    while (iEnd > iFirst && sOld.at(iEnd - 1) == sNew.at(iEnd - 1))
        --iEnd;
    return {iFirst, iEnd};
}
}

TimecodeLabel::TimecodeLabel(const QString &sText, QWidget *parent)
    : QWidget(parent), sText(sText)
{
}

const TimecodeLabel::Glyph &TimecodeLabel::glyph(QChar character) const
{
    auto found = glyphs.find(character);
    if (found == glyphs.end()) {
        Glyph entry;
        entry.rAdvance = QFontMetricsF(font()).horizontalAdvance(character);
        entry.text = QStaticText(QString(character));
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.prepare(QTransform(), font());
        found = glyphs.insert(character, entry);
    }
    return *found;
}

QList<qreal> TimecodeLabel::characterEdges(qreal rWidth) const
{
    qreal rTextWidth = 0;
    for (const QChar character : sText)
        rTextWidth += glyph(character).rAdvance;
    QList<qreal> edges;
    edges.reserve(sText.size() + 1);
    qreal rEdge = std::round((rWidth - rTextWidth) / 2);
    edges.append(rEdge);
    for (const QChar character : sText) {
        rEdge += glyph(character).rAdvance;
        edges.append(rEdge);
    }
    return edges;
}

int TimecodeLabel::overhang() const
{
    return int(std::ceil(QFontMetricsF(font()).height() / 8));
}

void TimecodeLabel::setText(const QString &sNewText)
{
    if (sNewText == sText)
        return;
    const auto [iFirst, iEnd] = changedCharacters(sText, sNewText);
    const bool bSameLength = sNewText.size() == sText.size();
    sText = sNewText;
    if (!bSameLength) {
        updateGeometry();
        update();
        return;
    }
    const QList<qreal> edges = characterEdges(width());
    const int iMargin = overhang();
    const int iLeft = int(std::floor(edges.at(iFirst))) - iMargin;
    const int iRight = int(std::ceil(edges.at(iEnd))) + iMargin;
    update(QRect(iLeft, 0, iRight - iLeft, height()));
}

QSize TimecodeLabel::sizeHint() const
{
    const QList<qreal> edges = characterEdges(0);
    return {int(std::ceil(edges.last() - edges.first())) + 2 * overhang(),
            int(std::ceil(QFontMetricsF(font()).height()))};
}

QSize TimecodeLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TimecodeLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const QList<qreal> edges = characterEdges(width());
    // A static text is placed by its top edge.
    const qreal rTop = std::round((height() - metrics.height()) / 2);
    const int iMargin = overhang();
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect dirty = event->rect();
    // One glyph at a time, each at its own edge, so that a partial repaint
    // draws exactly what a whole one would.
    for (int i = 0; i < sText.size(); ++i) {
        if (edges.at(i + 1) + iMargin < dirty.left() || edges.at(i) - iMargin > dirty.right())
            continue;
        painter.drawStaticText(QPointF(edges.at(i), rTop), glyph(sText.at(i)).text);
    }
}

void TimecodeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        glyphs.clear();
        updateGeometry();
        update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}
