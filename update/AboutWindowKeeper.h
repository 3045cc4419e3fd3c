#pragma once

#include <QPointer>

class AboutInfo;
class QWidget;

// The main window's one About window: built on first use, shown again in
// the state it was closed in, discarded on restoring the defaults and at
// the window's close.
class AboutWindowKeeper
{
public:
    AboutWindowKeeper() = default;
    ~AboutWindowKeeper();
    AboutWindowKeeper(const AboutWindowKeeper &) = delete;
    AboutWindowKeeper &operator=(const AboutWindowKeeper &) = delete;

    // Choosing About: shown centred on pAnchor (the main window) when given.
    void show(QWidget *pAnchor = nullptr);
    // Hides it and deletes it later; the next show() builds a fresh one.
    void discard();

    AboutInfo *window() const;

private:
    QPointer<AboutInfo> pAboutInfo;
};
