#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>

// One notch of a mouse wheel over a widget, delivered as the window system
// delivers it: spontaneous, so a turn the widget ignores goes on to its
// parents (sendEvent would make it synthetic, and it would stop there).
inline void turnWheel(QWidget *widget, QPoint at, int delta = -120)
{
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}
