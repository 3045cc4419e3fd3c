/*
 * Passes each change of time on with the id, from timeChanged through timeChangedEdit to
 * timeChangedId.
 */
#include "config/ui/TimeEditId.h"

TimeEditId::TimeEditId(const QTime &time, unsigned int Id, QWidget *parent)
    : QTimeEdit(time, parent), iId(Id)
{
    // Connected after the base class has taken its starting time, so that time is not reported.
    connectOwn();
}

TimeEditId::TimeEditId(const QTime &time, int Id, QWidget *parent)
    : TimeEditId(time, static_cast<unsigned int>(Id), parent)
{
}

TimeEditId::TimeEditId(unsigned int Id, QWidget *parent)
    : QTimeEdit(parent), iId(Id)
{
    connectOwn();
}

TimeEditId::TimeEditId(int Id, QWidget *parent)
    : TimeEditId(static_cast<unsigned int>(Id), parent)
{
}

void TimeEditId::connectOwn()
{
    // Unlike a click, timeChanged also comes from setTime() in code when the time differs.
    connect(this, &QTimeEdit::timeChanged, this, &TimeEditId::timeChangedEdit);
}

void TimeEditId::timeChangedEdit(QTime Time)
{
    emit timeChangedId(Time, iId);
}
