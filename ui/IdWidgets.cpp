#include "ui/IdWidgets.h"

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
}

TimeEditId::TimeEditId(WidgetId Id, QWidget *parent) : WithId(Id, parent)
{
    connect(this, &QTimeEdit::timeChanged, this, &TimeEditId::timeChangedEdit);
}

CheckBoxId::CheckBoxId(const QString &text, WidgetId Id, QWidget *parent) : WithId(Id, text, parent)
{
    connect(this, &QCheckBox::clicked, this, &CheckBoxId::clickedButton);
}

CheckBoxId::CheckBoxId(WidgetId Id, QWidget *parent) : CheckBoxId(QString(), Id, parent) {}
