#pragma once

#include <QColor>
#include <QTime>
#include <QWidget>

class QHBoxLayout;
class QTableWidget;
class QTableWidgetItem;
struct SettingStruct;
struct SettingStructItem;

// The places table of the settings window: one row per place with its state
// icon, start code, end code, exit flag and name. Every edit goes straight
// into the given record (the window's working copy, not owned) and re-checks
// its row; a row whose start code is not before its end code turns red. A
// code that "30 Drop" leaves out (the start of a minute but every tenth) is
// noted on its edit and in the row's state: the count takes its label 02.
class SettingsPlaces : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPlaces(SettingStruct *pSettingStruct, QWidget *parent = nullptr);
    ~SettingsPlaces() override;

public slots:
    void slotTimeStartChanged(QTime Time, unsigned int iRow);
    void slotTimeStopChanged(QTime Time, unsigned int iRow);
    void slotExitClicked(bool Checked, unsigned int iRow);

signals:
    // A place got another name (the playlist editor shows them).
    void signalNamesChanged();

private:
    void RebuildTable();
    void BuildRow(int n, const SettingStructItem &stSettingItem);
    void CheckRow(int n);
    void SetRowColour(QWidget *pWidget, const QColor &color);
    void slotNameChanged(QTableWidgetItem *item);
    // The record's entry for a row, or null when the row has none.
    SettingStructItem *itemForRow(unsigned int iRow);

    SettingStruct *pSettingStruct;
    QTableWidget *pTable;
    QColor colorDefault;
    QHBoxLayout *pLayout;
};
