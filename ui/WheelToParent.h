#pragma once

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

// For a value field inside a scrolling table: the turn of the wheel goes to
// the field's parent (the table's viewport, which scrolls) instead of
// changing the value. Handed on explicitly: an ignored turn is not passed
// up reliably.
inline void passWheelToParent(QWidget *widget, QWheelEvent *event)
{
    QWidget *parent = widget->parentWidget();
    if (!parent) {
        event->ignore();
        return;
    }
    const QPointF at = widget->mapToParent(event->position());
    QWheelEvent passed(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                       event->modifiers(), event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(parent, &passed);
    event->accept();
}
