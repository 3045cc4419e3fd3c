/*
 * Draws a centred line of text character by character and, on a change, renews just the strip of
 * pixels that differs. setText() compares old and new text and edges to find that strip, then
 * tries blitKept() and falls back to a repaint, where paintEvent() reuses a kept span or draws the
 * glyphs and stores the result through keepSpan(). Both ways build their key with spanKey(), so a
 * span stored by one is found by the other. The opaque paint attribute, kept up to date by
 * followBackground(), decides whether spans are used at all. Kept spans rely on unchanged edges,
 * font and size, so whatever alters these calls forgetSpans().
 */
#include "app/TimecodeLabel.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Spans kept: the frame digits' values and those of the second that follow.
constexpr qsizetype MaxSpans = 96;
// Bounds the memory where the count alone would not: at a large font or scale the spans reach 8
// MiB before there are 96 of them.
constexpr qsizetype MaxSpanBytes = 8 * 1024 * 1024;

// The first and one past the last character that differ; texts of different
// length differ everywhere.
std::pair<int, int> changedCharacters(const QString &sOld, const QString &sNew)
{
    if (sOld.size() != sNew.size())
        return {0, int(std::max(sOld.size(), sNew.size()))};
    // From "10:00:00:09" to "10:00:00:10" the characters 9 and 10 differ, which gives {9, 11}. The
    // second loop stops at iFirst, so equal texts would give an empty range.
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
    // Must come before layOut(), which measures the text through advance() and would take unset
    // entries for known widths.
    asciiAdvances.fill(-1);
    layOut();
}

// Measures and lays out a character at its first use. The reference is good until the next
// insertion into the hash, so callers use it at once.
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

qreal TimecodeLabel::advance(QChar character) const
{
    const char16_t code = character.unicode();
    if (code >= asciiAdvances.size())
        return glyph(character).rAdvance;
    // Plain array access for the characters of a time code, as characterEdges() asks for each of
    // them twice per value.
    qreal &known = asciiAdvances[code];
    if (known < 0)
        known = glyph(character).rAdvance;
    return known;
}

void TimecodeLabel::characterEdges(qreal rWidth, QList<qreal> &result) const
{
    qreal rTextWidth = 0;
    for (const QChar character : sText)
        rTextWidth += advance(character);
    result.resize(sText.size() + 1);
    // Only the start is rounded: 151 pixels of text in a width of 200 start at 25, not 24.5. The
    // advances after it keep their fractions. A text wider than rWidth gets a negative start and
    // sticks out on both sides.
    qreal rEdge = std::round((rWidth - rTextWidth) / 2);
    result[0] = rEdge;
    for (qsizetype i = 0; i < sText.size(); ++i) {
        rEdge += advance(sText.at(i));
        result[i + 1] = rEdge;
    }
}

int TimecodeLabel::overhang() const
{
    return int(std::ceil(rFontHeight / 8));
}

void TimecodeLabel::layOut()
{
    rFontHeight = QFontMetricsF(font()).height();
    // A static text is placed by its top edge.
    rTop = std::round((height() - rFontHeight) / 2);
    // overhang() divides rFontHeight, so the height has to be measured first; a height of 60 gives
    // a margin of 8.
    iMargin = overhang();
    characterEdges(width(), edges);
    forgetSpans();
}

void TimecodeLabel::setText(const QString &sNewText)
{
    if (sNewText == sText)
        return;
    const auto [iFirst, iEnd] = changedCharacters(sText, sNewText);
    const bool bSameLength = sNewText.size() == sText.size();
    sText = sNewText;
    // Another length changes the size hint as well, so the layout is told and the whole label is
    // painted later, in the normal way.
    if (!bSameLength) {
        characterEdges(width(), edges);
        forgetSpans();
        updateGeometry();
        update();
        return;
    }
    // Characters of other widths move what follows them, and a text of
    // another width moves all of it.
    characterEdges(width(), newEdges);
    // The first edge that moved; the size of the list stands for none.
    int iMovedFrom = int(newEdges.size());
    for (int i = 0; i < int(newEdges.size()); ++i) {
        if (newEdges.at(i) != edges.at(i)) {
            iMovedFrom = i;
            break;
        }
    }
    std::swap(edges, newEdges);
    // Kept spans hold the glyphs where they stood.
    if (iMovedFrom < int(edges.size())) {
        forgetSpans();
    }
    // If edge 5 is the first to move, character 4 changed its width, so the strip begins there. An
    // unmoved layout leaves just the changed characters: for {9, 11} the strip runs from edge 9 to
    // edge 11.
    const int iStart = std::min(iFirst, std::max(iMovedFrom - 1, 0));
    const int iStop = iMovedFrom < int(edges.size()) ? int(edges.size()) - 1 : iEnd;
    // After the swap newEdges holds the old positions. The strip covers old and new places, or
    // remains of the former glyphs would stay visible.
    const qreal rLeft = std::min(edges.at(iStart), newEdges.at(iStart));
    const qreal rRight = std::max(edges.at(iStop), newEdges.at(iStop));
    const int iLeft = int(std::floor(rLeft)) - iMargin;
    const int iRight = int(std::ceil(rRight)) + iMargin;
    // The strip has the full height because spanKey() accepts no other.
    const QRect dirty(iLeft, 0, iRight - iLeft, height());
    if (!blitKept(dirty))
        repaint(dirty);
}

QSize TimecodeLabel::sizeHint() const
{
    QList<qreal> atZero;
    characterEdges(0, atZero);
    return {int(std::ceil(atZero.last() - atZero.first())) + 2 * overhang(), int(std::ceil(rFontHeight))};
}

QSize TimecodeLabel::minimumSizeHint() const
{
    return sizeHint();
}

std::optional<QBrush> TimecodeLabel::flatBackground(const QWidget *widget)
{
    const QWidget *top = widget->window();
    // A label that is its own window has no window behind it whose colour it could take over.
    if (!top || top == widget || !qApp->styleSheet().isEmpty())
        return std::nullopt;
    // Between this and the window only plain widgets that paint nothing.
    for (const QWidget *ancestor = widget->parentWidget(); ancestor != top; ancestor = ancestor->parentWidget()) {
        if (ancestor->metaObject() != &QWidget::staticMetaObject || ancestor->autoFillBackground()
            || ancestor->testAttribute(Qt::WA_StyledBackground) || !ancestor->styleSheet().isEmpty())
            return std::nullopt;
    }
    if (top->testAttribute(Qt::WA_TranslucentBackground) || top->testAttribute(Qt::WA_StyledBackground)
        || !top->styleSheet().isEmpty())
        return std::nullopt;
    // The same choice of role as in windowBackground(); if the two differed, the label could be
    // filled with a colour that was not checked here.
    const QPalette::ColorRole role = top->autoFillBackground() ? top->backgroundRole() : QPalette::Window;
    const QBrush brush = top->palette().brush(role);
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush;
}

void TimecodeLabel::followBackground()
{
    const bool bFlat = flatBackground(this).has_value();
    // The attribute is also the switch that paintEvent() and blitKept() read. It is set only on a
    // change, so repeated events cause no extra repaints.
    if (bFlat != testAttribute(Qt::WA_OpaquePaintEvent)) {
        setAttribute(Qt::WA_OpaquePaintEvent, bFlat);
        update();
    }
}

bool TimecodeLabel::event(QEvent *event)
{
    // These events change what lies behind the label or how it is drawn. They are all still passed
    // on to QWidget below.
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::StyleChange:
        // Another window or style may paint the same characters otherwise.
        forgetSpans();
        followBackground();
        break;
    case QEvent::Show:
        followBackground();
        break;
    case QEvent::ScreenChangeInternal:
        forgetSpans(); // another resolution
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

QBrush TimecodeLabel::windowBackground() const
{
    const QWidget *top = window();
    const QPalette::ColorRole role = top->autoFillBackground() ? top->backgroundRole() : QPalette::Window;
    return top->palette().brush(role);
}

QColor TimecodeLabel::penColour() const
{
    // An enabled label takes the active colours even in a window without focus, so the digits keep
    // their colour when the focus moves.
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
}

void TimecodeLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QColor pen = penColour();
    SpanKey key;
    bool bKeep = false;
    // With the attribute set Qt no longer clears the area, so the old digits must be covered here,
    // by a kept span or by the fill. Without it the background is already in place and nothing is
    // kept.
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        const QBrush background = windowBackground();
        bKeep = spanKey(painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr, dirty, background,
                        pen, key);
        if (bKeep) {
            if (const QImage *span = keptSpan(key)) {
                painter.drawImage(QPoint(dirty.left(), 0), *span);
                return;
            }
        }
        painter.fillRect(dirty, background);
    }
    painter.setFont(font());
    painter.setPen(pen);
    drawGlyphs(painter, dirty);
    if (bKeep)
        keepSpan(painter, dirty, std::move(key));
}

bool TimecodeLabel::reaches(int i, const QRect &dirty) const
{
    // The margin counts on both sides, so a neighbour whose overhang reaches into the strip is
    // drawn again too.
    return edges.at(i + 1) + iMargin >= dirty.left() && edges.at(i) - iMargin <= dirty.right();
}

void TimecodeLabel::forgetSpans()
{
    spans.clear();
    iSpanBytes = 0;
}

void TimecodeLabel::drawGlyphs(QPainter &painter, const QRect &dirty) const
{
    // One glyph at a time, each at its own edge, so that a partial repaint
    // draws exactly what a whole one would.
    for (int i = 0; i < sText.size(); ++i) {
        if (!reaches(i, dirty))
            continue;
        painter.drawStaticText(QPointF(edges.at(i), rTop), glyph(sText.at(i)).text);
    }
}

bool TimecodeLabel::spanKey(const QPaintDevice *device, const QRect &dirty, const QBrush &background,
                            const QColor &pen, SpanKey &key) const
{
    // Kept are whole-height spans painted straight into an image (the window's
    // backing store) at a whole scale, read back from there as painted.
    if (dirty.top() > 0 || dirty.bottom() < height() - 1 || !device || device->devType() != QInternal::Image
        || background.style() != Qt::SolidPattern)
        return false;
    const QImage *target = static_cast<const QImage *>(device);
    const qreal rScale = target->devicePixelRatio();
    // At a scale of 1.25 the strip's edges could fall between device pixels, and a copied span
    // would not match what painting gives.
    if (rScale < 1 || rScale != std::round(rScale))
        return false;
    key.iLeft = dirty.left();
    key.iWidth = dirty.width();
    // Neighbours count as well, since their overhang is part of the pixels: a strip over
    // characters 9 and 10 also touches the colon at 8, so for "10:00:00:10" iFirst is 8 and drawn
    // is ":10".
    key.iFirst = -1;
    int iLast = -1;
    for (int i = 0; i < sText.size(); ++i) {
        if (!reaches(i, dirty))
            continue;
        if (key.iFirst < 0)
            key.iFirst = i;
        iLast = i;
    }
    // A view into sText, valid until the text changes; it spares the search a string allocation.
    key.drawn = key.iFirst < 0 ? QStringView() : QStringView(sText).mid(key.iFirst, iLast - key.iFirst + 1);
    key.background = background.color().rgba();
    key.pen = pen.rgba();
    key.format = target->format();
    key.rScale = rScale;
    return true;
}

const QImage *TimecodeLabel::keptSpan(const SpanKey &key)
{
    // The edges are not compared, because setText() and layOut() drop all spans when these move.
    // The use counter makes a hit the youngest entry for keepSpan().
    for (Span &span : spans) {
        if (span.key.iLeft == key.iLeft && span.key.iWidth == key.iWidth && span.key.iFirst == key.iFirst
            && span.key.background == key.background && span.key.pen == key.pen && span.key.format == key.format
            && span.key.rScale == key.rScale && span.sDrawn == key.drawn) {
            span.iLastUse = ++iSpanUses;
            return &span.image;
        }
    }
    return nullptr;
}

void TimecodeLabel::keepSpan(QPainter &painter, const QRect &dirty, SpanKey key)
{
    // Read back only what is all on the image and not covered by anything.
    const QImage *target = static_cast<const QImage *>(painter.paintEngine()->paintDevice());
    // The transform takes in the label's place in the window and the scale, which gives the strip
    // in pixels of the image.
    const QRect onTarget = painter.deviceTransform().mapRect(QRectF(dirty)).toAlignedRect();
    // Pixels under another widget may not be the label's own, and a copy reaching past the image
    // would hold pixels that were not painted.
    if (!target->rect().contains(onTarget) || visibleRegion() != QRegion(rect()))
        return;
    QImage image = target->copy(onTarget);
    // No span may take more than 2 MiB, so that one large repaint cannot push out nearly
    // everything else.
    if (image.isNull() || image.sizeInBytes() > MaxSpanBytes / 4)
        return;
    // With the scale set, drawImage() shows a span of 160 device pixels at scale 2 as 80 wide.
    image.setDevicePixelRatio(key.rScale);
    // Drops the spans unused for longest until both count and bytes leave room. The size is
    // subtracted before the erase, which invalidates the iterator.
    while (!spans.isEmpty() && (spans.size() >= MaxSpans || iSpanBytes + image.sizeInBytes() > MaxSpanBytes)) {
        const auto oldest = std::min_element(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
            return a.iLastUse < b.iLastUse;
        });
        iSpanBytes -= oldest->image.sizeInBytes();
        spans.erase(oldest);
    }
    iSpanBytes += image.sizeInBytes();
    // The stored span needs a string of its own: the view would dangle once setText() assigns a
    // new text.
    const QString sDrawn = key.drawn.toString();
    key.drawn = QStringView();
    spans.append(Span{key, sDrawn, std::move(image), ++iSpanUses});
}

bool TimecodeLabel::isUncovered() const
{
    // Stricter than a test for overlap: one visible child is enough to refuse.
    for (const QObject *child : children()) {
        if (child->isWidgetType() && static_cast<const QWidget *>(child)->isVisible())
            return false;
    }
    // The stacking order is the order of the parent's children.
    QRect area = rect();
    // Climbs to the window with area moved into the coordinates of each parent in turn, so
    // clipping and siblings are checked at every level.
    for (const QWidget *widget = this; !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget->internalWinId())
            return false; // a native window of its own on the way
        const QWidget *parent = widget->parentWidget();
        area.translate(widget->pos());
        if (!parent->rect().contains(area))
            return false;
        const QObjectList &siblings = parent->children();
        // Siblings further down the list lie on top; those before this widget are behind it and do
        // no harm.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(widget)) + 1; i < siblings.size(); ++i) {
            const QObject *object = siblings.at(i);
            if (!object->isWidgetType())
                continue;
            const auto *sibling = static_cast<const QWidget *>(object);
            if (!sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(area))
                return false;
        }
    }
    return true;
}

bool TimecodeLabel::blitKept(const QRect &dirty)
{
    // The cheap conditions come first; the climb through the parents in isUncovered() waits until
    // they hold.
    if (spans.isEmpty() || !testAttribute(Qt::WA_OpaquePaintEvent) || !isVisible() || !updatesEnabled())
        return false;
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    QBackingStore *store = top->backingStore();
    if (!handle || !store || !handle->isExposed() || handle->surfaceType() != QSurface::RasterSurface)
        return false;
    // The window's image holds this widget where the repaint would put it.
    if (!isUncovered())
        return false;
    // setText() has already put the new text and edges in place, so the key describes what a
    // repaint would draw now.
    SpanKey key;
    if (!spanKey(store->paintDevice(), dirty, windowBackground(), penColour(), key))
        return false;
    const QImage *span = keptSpan(key);
    if (!span)
        return false;
    const QRect inWindow(mapTo(top, dirty.topLeft()), dirty.size());
    // spanKey() let only whole scales through, so nothing is lost here. At scale 2 a strip at (10,
    // 0) sized 40 x 60 becomes (20, 0) sized 80 x 120.
    const int iScale = int(key.rScale);
    const QRect onTarget(inWindow.topLeft() * iScale, inWindow.size() * iScale);
    const QRegion region(inWindow);
    store->beginPaint(region);
    auto *target = static_cast<QImage *>(store->paintDevice());
    // memcpy checks nothing itself, so format, size and position must all fit before a byte is
    // written.
    const bool bFits = target && target->format() == span->format() && span->size() == onTarget.size()
                       && target->rect().contains(onTarget);
    if (bFits) {
        // 80 pixels of 32 bits are 320 bytes. Both images advance by their own line length,
        // because the window's lines are longer than the span's.
        const qsizetype rowBytes = qsizetype(onTarget.width()) * span->depth() / 8;
        const qsizetype targetLine = target->bytesPerLine();
        const qsizetype spanLine = span->bytesPerLine();
        uchar *to = target->bits() + onTarget.top() * targetLine + qsizetype(onTarget.left()) * target->depth() / 8;
        const uchar *from = span->constBits();
        for (int row = 0; row < onTarget.height(); ++row, to += targetLine, from += spanLine)
            std::memcpy(to, from, rowBytes);
    }
    // Closes beginPaint() even if nothing was copied; the caller then repaints the strip.
    store->endPaint();
    if (!bFits)
        return false;
    store->flush(region, handle);
    ++iBlits;
    return true;
}

void TimecodeLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TimecodeLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Old glyphs and widths must go before layOut(), which would otherwise place the text by
        // the former font.
        glyphs.clear();
        asciiAdvances.fill(-1);
        layOut();
        updateGeometry();
        update();
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        // A new palette may have made the background a gradient or a flat colour. The spans can
        // stay in either case, as pen and background are part of their key; a blinking label thus
        // finds both of its looks again.
        if (event->type() == QEvent::PaletteChange)
            followBackground();
        update();
    }
}
