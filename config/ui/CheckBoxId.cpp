/*
 * Passes each click on with the id: connectOwn, run once per construction, leads clicked through
 * clickedButton to clickedId.
 */
#include "config/ui/CheckBoxId.h"

CheckBoxId::CheckBoxId(const QString &text, unsigned int Id, QWidget *parent)
    : QCheckBox(text, parent), iId(Id)
{
    connectOwn();
}

CheckBoxId::CheckBoxId(const QString &text, int Id, QWidget *parent)
    : CheckBoxId(text, static_cast<unsigned int>(Id), parent)
{
}

CheckBoxId::CheckBoxId(unsigned int Id, QWidget *parent)
    : QCheckBox(parent), iId(Id)
{
    connectOwn();
}

CheckBoxId::CheckBoxId(int Id, QWidget *parent)
    : CheckBoxId(static_cast<unsigned int>(Id), parent)
{
}

void CheckBoxId::connectOwn()
{
    // Qt emits clicked for user clicks and click(), not for setChecked(), so setting the box in
    // code reports nothing.
    connect(this, &QCheckBox::clicked, this, &CheckBoxId::clickedButton);
}

void CheckBoxId::clickedButton(bool Checked)
{
    emit clickedId(Checked, iId);
}
