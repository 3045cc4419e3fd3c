/*
 * Builds the main window's actions, frame-rate buttons and shortcuts from fixed tables, and works
 * out the row of each place button. The tables hold untranslated source texts; createAction and
 * createFrameButton translate them when the object is made, so the tables do not depend on the
 * language. The action table is read by ActionIndex and the frame entries by time code format, so
 * the order of either is part of its meaning. Nothing here keeps changing state.
 */
#include "app/MainWindowLayout.h"

#include "base/TimeCode.h"
#include "base/Version.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QRadioButton>

namespace MainWindowLayout {

namespace {
// A free function has no class context, so the context is named here. It must match the one in the
// QT_TRANSLATE_NOOP marks, or the lookup falls back to the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("Kelvane", text);
}
}

const std::array<ActionEntry, ActionCount> &actionEntries()
{
    // The rows follow ActionIndex: row 7 is About, the one with a %1 in its text. A missing row
    // would still compile but hold null pointers, which createAction reads through.
    static const std::array<ActionEntry, ActionCount> entries = {{
        {QT_TRANSLATE_NOOP("Kelvane", "New Settings"), "Ctrl+N",
         QT_TRANSLATE_NOOP("Kelvane", "Ctrl+N New Configuration"), false, ":/images/filenew.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Import Settings"), "Ctrl+L",
         QT_TRANSLATE_NOOP("Kelvane", "Ctrl+L Import Configuration"), false, ":/images/fileopen.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Export Settings"), "Ctrl+S",
         QT_TRANSLATE_NOOP("Kelvane", "Ctrl+S Export Configuration"), false, ":/images/filesave.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Playlist On/Off"), "Ctrl+O",
         QT_TRANSLATE_NOOP("Kelvane", "Ctrl+O - enable/disable play list triggering"), false, ":/images/on.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Edit Configuration"), "Ctrl+E",
         QT_TRANSLATE_NOOP("Kelvane", "Ctrl+E Edit Configuration"), false, ":/images/edit.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Check for Updates"), "Ctrl+U",
         QT_TRANSLATE_NOOP("Kelvane", "checks if a newer software version is available online"), false,
         ":/images/check_update.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "Help..."), "F1", QT_TRANSLATE_NOOP("Kelvane", "opens the Help"), false,
         ":/images/helpHelp.xpm"},
        {QT_TRANSLATE_NOOP("Kelvane", "About %1..."), "", QT_TRANSLATE_NOOP("Kelvane", "opens the About window"),
         false, ""},
        {QT_TRANSLATE_NOOP("Kelvane", "About Qt..."), "", QT_TRANSLATE_NOOP("Kelvane", "opens the About Qt window"),
         false, ""},
        {QT_TRANSLATE_NOOP("Kelvane", "Quit"), "Ctrl+Q", QT_TRANSLATE_NOOP("Kelvane", "exits this software"), true,
         ":/images/off.xpm"},
    }};
    return entries;
}

QAction *createAction(QObject *parent, ActionIndex index)
{
    const ActionEntry &entry = actionEntries().at(size_t(index));
    QString sText = tr(entry.text);
    // The name goes in after translation, so a translation can place %1 where its grammar needs
    // it.
    if (index == About)
        sText = sText.arg(QString::fromLatin1(KelvaneVersion::ApplicationName));
    auto *action = new QAction(sText, parent);
    // Tests the first character, so a row without a shortcut needs an empty string, not a null
    // pointer. The same holds for the icon.
    if (*entry.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
    if (entry.bTipIsToolTip)
        action->setToolTip(tr(entry.tip));
    else
        action->setStatusTip(tr(entry.tip));
    if (*entry.icon)
        action->setIcon(QIcon(QPixmap(QString::fromLatin1(entry.icon))));
    return action;
}

FrameButtonEntry frameButtonEntry(int iFormat)
{
    switch (iFormat) {
    case Fps24:
        return {QT_TRANSLATE_NOOP("Kelvane", "Ctrl+Alt+1 - sending with 24 frames"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)};
    case Fps25:
        return {QT_TRANSLATE_NOOP("Kelvane", "Ctrl+Alt+2 - sending with 25 frames"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2)};
    case Fps30Drop:
        return {QT_TRANSLATE_NOOP("Kelvane", "Ctrl+Alt+3 - sending 29.97 fps drop-frame"),
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3)};
    case Fps30:
        return {QT_TRANSLATE_NOOP("Kelvane", "Ctrl+Alt+4 - sending with 30 frames"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4)};
    default:
        // An unknown format gives an empty tip and no shortcut, so the button can still be built.
        return {"", QKeySequence()};
    }
}

QRadioButton *createFrameButton(QWidget *parent, int iFormat)
{
    const FrameButtonEntry entry = frameButtonEntry(iFormat);
    auto *button = new QRadioButton(QCoreApplication::translate("QObject", timeCodeFormatLabel(iFormat)), parent);
    // Set after the text, because setting a button's text replaces its shortcut.
    button->setShortcut(entry.shortcut);
    button->setToolTip(tr(entry.toolTip));
    return button;
}

QKeySequence placeShortcut(int iPlace)
{
    if (iPlace < 0 || iPlace > 8)
        return QKeySequence();
    // Qt's digit keys are consecutive, so place 4 gives Key_1 + 4, which is Key_5. Place 9 would
    // run past Key_9 to another character, hence the limit above.
    return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + iPlace));
}

int placeRow(int iPlace, int iPlacesPerLine)
{
    // With 10 per line, place 8 gives 9 / 10 = row 0 and place 9 gives 10 / 10 = row 1, so the
    // first row holds the clock and nine places. A count of zero or less gives row 0 instead of a
    // division by zero.
    return iPlacesPerLine > 0 ? (iPlace + 1) / iPlacesPerLine : 0;
}

} // namespace MainWindowLayout
