/*
 * Passes each click on with the button's id. The unsigned constructors store the id and call
 * connectOwn, which leads clicked through clickedButton to clickedId.
 */
#include "config/ui/PushButtonId.h"

PushButtonId::PushButtonId(const QIcon &icon, const QString &text, unsigned int Id, QWidget *parent)
    : QPushButton(icon, text, parent), iId(Id)
{
    connectOwn();
}

// Only delegates: the target constructor has already connected, and a second connectOwn here would
// report every click twice.
PushButtonId::PushButtonId(const QIcon &icon, const QString &text, int Id, QWidget *parent)
    : PushButtonId(icon, text, static_cast<unsigned int>(Id), parent)
{
}

PushButtonId::PushButtonId(const QString &text, unsigned int Id, QWidget *parent)
    : QPushButton(text, parent), iId(Id)
{
    connectOwn();
}

PushButtonId::PushButtonId(const QString &text, int Id, QWidget *parent)
    : PushButtonId(text, static_cast<unsigned int>(Id), parent)
{
}

PushButtonId::PushButtonId(unsigned int Id, QWidget *parent)
    : QPushButton(parent), iId(Id)
{
    connectOwn();
}

PushButtonId::PushButtonId(int Id, QWidget *parent)
    : PushButtonId(static_cast<unsigned int>(Id), parent)
{
}

void PushButtonId::connectOwn()
{
    // The checked flag that clicked carries is dropped, as the slot takes no argument.
    connect(this, &QPushButton::clicked, this, &PushButtonId::clickedButton);
}

void PushButtonId::clickedButton()
{
    emit clickedId(iId);
}
