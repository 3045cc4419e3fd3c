#pragma once

#include <QCheckBox>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QTime>
#include <QTimeEdit>

#include <utility>

// An id as the widgets take it. An int keeps its bit pattern, so the clock
// button's id -3 is reported as 4294967293.
struct WidgetId
{
    WidgetId(unsigned int iValue) : value(iValue) {}
    WidgetId(int iValue) : value(static_cast<unsigned int>(iValue)) {}
    unsigned int value;
};

// What the id widgets share: an id fixed at construction, so one slot serves
// a whole grid of widgets. Each widget adds it to its own signal.
template <class Widget>
class WithId : public Widget
{
public:
    unsigned int id() const { return iId; }

protected:
    template <class... Args>
    explicit WithId(WidgetId Id, Args &&...args) : Widget(std::forward<Args>(args)...), iId(Id.value)
    {
    }

private:
    const unsigned int iId;
};

class PushButtonId : public WithId<QPushButton>
{
    Q_OBJECT

public:
    PushButtonId(const QIcon &icon, const QString &text, WidgetId Id, QWidget *parent = nullptr);
    PushButtonId(const QString &text, WidgetId Id, QWidget *parent = nullptr);
    explicit PushButtonId(WidgetId Id, QWidget *parent = nullptr);

signals:
    void clickedId(unsigned int Id);

public slots:
    void clickedButton() { emit clickedId(id()); }
};

// A time field made for a row of a table: the wheel scrolls the table and
// never changes the time, the field takes the focus only from a click or
// Tab, and a click puts typed digits into the section under the cursor.
class TimeEditId : public WithId<QTimeEdit>
{
    Q_OBJECT

public:
    TimeEditId(const QTime &time, WidgetId Id, QWidget *parent = nullptr);
    explicit TimeEditId(WidgetId Id, QWidget *parent = nullptr);

signals:
    void timeChangedId(QTime Time, unsigned int Id);

public slots:
    void timeChangedEdit(QTime Time) { emit timeChangedId(Time, id()); }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp();
};

class CheckBoxId : public WithId<QCheckBox>
{
    Q_OBJECT

public:
    CheckBoxId(const QString &text, WidgetId Id, QWidget *parent = nullptr);
    explicit CheckBoxId(WidgetId Id, QWidget *parent = nullptr);

signals:
    void clickedId(bool Checked, unsigned int Id);

public slots:
    void clickedButton(bool Checked) { emit clickedId(Checked, id()); }
};
