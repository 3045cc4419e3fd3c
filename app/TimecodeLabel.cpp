#include "app/TimecodeLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
// Bold glyphs may reach a little past their advance.
int overhang(const QFontMetricsF &metrics)
{
    return int(std::ceil(metrics.height() / 8));
}
}

TimecodeLabel::TimecodeLabel(const QString &sText, QWidget *parent)
    : QWidget(parent), sText(sText)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QList<qreal> TimecodeLabel::characterEdges(const QFontMetricsF &metrics, const QString &sText, qreal rWidth)
{
    QList<qreal> advances;
    advances.reserve(sText.size());
    qreal rTextWidth = 0;
    for (const QChar character : sText) {
        advances.append(metrics.horizontalAdvance(character));
        rTextWidth += advances.last();
    }
    QList<qreal> edges;
    edges.reserve(sText.size() + 1);
    qreal rEdge = std::round((rWidth - rTextWidth) / 2);
    edges.append(rEdge);
    for (const qreal rAdvance : std::as_const(advances)) {
        rEdge += rAdvance;
        edges.append(rEdge);
    }
    return edges;
}

std::pair<int, int> TimecodeLabel::changedCharacters(const QString &sOld, const QString &sNew)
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
    const QFontMetricsF metrics(font());
    const QList<qreal> edges = characterEdges(metrics, sText, width());
    const int iMargin = overhang(metrics);
    const int iLeft = int(std::floor(edges.at(iFirst))) - iMargin;
    const int iRight = int(std::ceil(edges.at(iEnd))) + iMargin;
    update(QRect(iLeft, 0, iRight - iLeft, height()));
}

QSize TimecodeLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QList<qreal> edges = characterEdges(metrics, sText, 0);
    const int iMargin = overhang(metrics);
    return {int(std::ceil(edges.last() - edges.first())) + 2 * iMargin, int(std::ceil(metrics.height()))};
}

QSize TimecodeLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TimecodeLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const QList<qreal> edges = characterEdges(metrics, sText, width());
    const qreal rBaseline = std::round((height() - metrics.height()) / 2 + metrics.ascent());
    const int iMargin = overhang(metrics);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect dirty = event->rect();
    // One glyph at a time, each at its own edge, so that a partial repaint
    // draws exactly what a whole one would.
    for (int i = 0; i < sText.size(); ++i) {
        if (edges.at(i + 1) + iMargin < dirty.left() || edges.at(i) - iMargin > dirty.right())
            continue;
        painter.drawText(QPointF(edges.at(i), rBaseline), QString(sText.at(i)));
    }
}

void TimecodeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}
