#include "ui/IdWidgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

PushButtonId::PushButtonId(const QIcon &icon, const QString &text, WidgetId Id, QWidget *parent)
    : WithId(Id, icon, text, parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonId::clickedButton);
}

PushButtonId::PushButtonId(const QString &text, WidgetId Id, QWidget *parent) : PushButtonId(QIcon(), text, Id, parent)
{
}

PushButtonId::PushButtonId(WidgetId Id, QWidget *parent) : PushButtonId(QIcon(), QString(), Id, parent) {}

TimeEditId::TimeEditId(const QTime &time, WidgetId Id, QWidget *parent) : WithId(Id, time, parent)
{
    connect(this, &QTimeEdit::timeChanged, this, &TimeEditId::timeChangedEdit);
    setUp();
}

TimeEditId::TimeEditId(WidgetId Id, QWidget *parent) : WithId(Id, parent)
{
    connect(this, &QTimeEdit::timeChanged, this, &TimeEditId::timeChangedEdit);
    setUp();
}

void TimeEditId::setUp()
{
    setFocusPolicy(Qt::StrongFocus);
    lineEdit()->installEventFilter(this);
}

void TimeEditId::wheelEvent(QWheelEvent *event)
{
    // Left to the table, which scrolls: a field passing under the pointer
    // while the table scrolls must keep its time.
    event->ignore();
}

bool TimeEditId::eventFilter(QObject *watched, QEvent *event)
{
    // A click only places the cursor, and a digit typed there would not fit
    // the section; selected, the section takes the digits as typed. A drag
    // that selected text keeps its selection.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        setSelectedSection(currentSection());
    return WithId::eventFilter(watched, event);
}

CheckBoxId::CheckBoxId(const QString &text, WidgetId Id, QWidget *parent) : WithId(Id, text, parent)
{
    connect(this, &QCheckBox::clicked, this, &CheckBoxId::clickedButton);
}

CheckBoxId::CheckBoxId(WidgetId Id, QWidget *parent) : CheckBoxId(QString(), Id, parent) {}
