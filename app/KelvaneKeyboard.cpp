// Space plays and pauses, whichever button holds the focus.
#include "app/Kelvane.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
bool isPlainSpace(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Space && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}

bool Kelvane::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    // Other windows (settings, messages, menus) keep their own Space.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || !isPlainSpace(event))
        return QMainWindow::eventFilter(watched, event);

    // A focused button would take Space as its own click (a frame-rate
    // radio button at start): claim the key before any widget or shortcut
    // sees it, and act on the press only, once per stroke.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        iSpaceReleasedAt = key->timestamp();
        return true;
    }
    // A held key repeats as release and press with one time stamp; the
    // platform does not always mark them as repeats.
    const bool bRepeat = key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == iSpaceReleasedAt);
    if (!bRepeat)
        pCore->togglePlayPause();
    return true;
}
