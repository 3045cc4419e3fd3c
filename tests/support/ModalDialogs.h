#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// Acts on the next modal window of type T as soon as it shows, the way a
// user would: message boxes and the static file dialogs block the test
// until they are closed.
template<typename T>
void whenShown(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
}

// What the file dialog offered when it showed.
struct SeenDialog
{
    QString sDirectory;
    QString sProposed;
};

// Types a name into the next file dialog and presses Enter (or Escape for
// an empty name).
inline void typeFileName(const QString &sName, SeenDialog *seen = nullptr)
{
    whenShown<QFileDialog>([sName, seen](QFileDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (seen) {
            seen->sDirectory = dialog->directory().absolutePath() + QLatin1Char('/');
            seen->sProposed = edit ? edit->text() : QString();
        }
        if (sName.isEmpty() || !edit) {
            dialog->reject();
            return;
        }
        QApplication::setActiveWindow(dialog);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, sName);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}
