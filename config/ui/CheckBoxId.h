#pragma once

#include <QCheckBox>
#include <QString>

// A check box that carries an id and reports it with every click.
// The int constructors keep the bit pattern of a negative id.
class CheckBoxId : public QCheckBox
{
    Q_OBJECT

public:
    CheckBoxId(const QString &text, unsigned int Id, QWidget *parent = nullptr);
    CheckBoxId(const QString &text, int Id, QWidget *parent = nullptr);
    explicit CheckBoxId(unsigned int Id, QWidget *parent = nullptr);
    explicit CheckBoxId(int Id, QWidget *parent = nullptr);

    unsigned int id() const { return iId; }

signals:
    void clickedId(bool Checked, unsigned int Id);

public slots:
    void clickedButton(bool Checked);

private:
    void connectOwn();

    const unsigned int iId;
};
