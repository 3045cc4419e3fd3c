#pragma once

#include "config/SettingsStore.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Points the settings store at a fresh temporary folder for one test case,
// whatever the environment says, so no test sees a user's real settings.
class TemporaryStore
{
public:
    TemporaryStore()
    {
        QVERIFY2(dir.isValid(), "no temporary folder");
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        SettingsStore store;
        RemoveAllSettings(store);
    }
    ~TemporaryStore()
    {
        SettingsStore store;
        RemoveAllSettings(store);
    }

    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};
