#include "Kelvane.h"
#include "Translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    auto *application = new QApplication(argc, argv);

    // Optional: without the file the program runs in its built-in texts.
    auto *translator = new QTranslator;
    installTranslation(*translator, QCoreApplication::applicationDirPath());

    auto *window = new Kelvane;
    window->show();

    const int result = QApplication::exec();

    delete window;
    delete translator;
    delete application;
    return result;
}
