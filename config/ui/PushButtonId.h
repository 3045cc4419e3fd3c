#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

// A push button that carries an id and reports it when clicked, so one slot
// serves a whole grid of buttons. The int constructors keep the bit pattern:
// id -3 is reported as 4294967293.
class PushButtonId : public QPushButton
{
    Q_OBJECT

public:
    PushButtonId(const QIcon &icon, const QString &text, unsigned int Id, QWidget *parent = nullptr);
    PushButtonId(const QIcon &icon, const QString &text, int Id, QWidget *parent = nullptr);
    PushButtonId(const QString &text, unsigned int Id, QWidget *parent = nullptr);
    PushButtonId(const QString &text, int Id, QWidget *parent = nullptr);
    explicit PushButtonId(unsigned int Id, QWidget *parent = nullptr);
    explicit PushButtonId(int Id, QWidget *parent = nullptr);

    unsigned int id() const { return iId; }

signals:
    void clickedId(unsigned int Id);

public slots:
    void clickedButton();

private:
    void connectOwn();

    const unsigned int iId;
};
