#pragma once

#include <QTime>
#include <QTimeEdit>

// A time edit that carries an id and adds it to every change of its time.
// The int constructors keep the bit pattern of a negative id.
class TimeEditId : public QTimeEdit
{
    Q_OBJECT

public:
    TimeEditId(const QTime &time, unsigned int Id, QWidget *parent = nullptr);
    TimeEditId(const QTime &time, int Id, QWidget *parent = nullptr);
    explicit TimeEditId(unsigned int Id, QWidget *parent = nullptr);
    explicit TimeEditId(int Id, QWidget *parent = nullptr);

    unsigned int id() const { return iId; }

signals:
    void timeChangedId(QTime Time, unsigned int Id);

public slots:
    void timeChangedEdit(QTime Time);

private:
    void connectOwn();

    const unsigned int iId;
};
