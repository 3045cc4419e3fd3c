/*
 * Reads a configuration file from disk and parses it into a ConfigFileLoad, which carries either a
 * read error or the parser's verdict and content. The Unix build checks the path before and after
 * opening it; elsewhere QFileInfo does the check. StartLoadingConfigFile() runs a given loader on
 * a detached thread and hands the result over through a shared future.
 */
#include "showfile/ConfigFileLoad.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The problem stays None here, so a caller has to look at sReadError before it trusts the verdict.
ConfigFileLoad readFailed(const QString &sError)
{
    ConfigFileLoad load;
    load.sReadError = sError;
    return load;
}

QString notRegularText(bool bFolder)
{
    if (bFolder)
        return QCoreApplication::translate("ConfigFileLoad", "It is a folder, not a file");
    return QCoreApplication::translate("ConfigFileLoad", "It is not a regular file");
}

#ifdef Q_OS_UNIX
// Has to run directly after the failed call, before another one changes errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opens without waiting (a FIFO swapped in after the check would otherwise
// wait for a writer), and checks again what was opened.
std::optional<QByteArray> readRegularFile(const QString &sPath, QString *psError)
{
    const QByteArray name = QFile::encodeName(sPath);
    struct stat before = {};
    // stat() follows symbolic links, so a link to a regular file is accepted.
    if (::stat(name.constData(), &before) != 0) {
        *psError = systemError();
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        *psError = notRegularText(S_ISDIR(before.st_mode));
        return std::nullopt;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *psError = systemError();
        return std::nullopt;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        *psError = notRegularText(S_ISDIR(opened.st_mode));
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // From a successful open on, QFile owns the descriptor and closes it on every return; only a
    // failed open leaves that to this function.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *psError = file.errorString();
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.read(ConfigFileLimits::MaxFileBytes + 1);
    // read() gives an empty array on failure as well as for an empty file; error() tells the two
    // apart.
    if (file.error() != QFileDevice::NoError) {
        *psError = file.errorString();
        return std::nullopt;
    }
    return bytes;
}
#else
std::optional<QByteArray> readRegularFile(const QString &sPath, QString *psError)
{
    const QFileInfo info(sPath);
    // A path that does not exist goes on to open(), whose error text then tells why.
    if (info.exists() && !info.isFile()) {
        *psError = notRegularText(info.isDir());
        return std::nullopt;
    }
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *psError = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.read(ConfigFileLimits::MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *psError = file.errorString();
        return std::nullopt;
    }
    return bytes;
}
#endif

} // namespace

ConfigFileLoad LoadConfigFile(const QString &sPath)
{
    QString sError;
    const std::optional<QByteArray> bytes = readRegularFile(sPath, &sError);
    if (!bytes)
        return readFailed(sError);
    ConfigFileLoad load;
    load.problem = ParseConfigFile(*bytes, load.content, &load.refusal);
    return load;
}

std::shared_future<ConfigFileLoad> StartLoadingConfigFile(ConfigFileLoader loader)
{
    // Shared between the thread, which may outlive this call, and the catch branch below.
    auto promise = std::make_shared<std::promise<ConfigFileLoad>>();
    // A future obtained from a promise does not wait in its destructor, unlike one from
    // std::async, so the caller can give up on it.
    std::shared_future<ConfigFileLoad> future = promise->get_future().share();
    try {
        std::thread([promise, loader] { promise->set_value(loader()); }).detach();
    } catch (const std::system_error &) {
        // No thread to be had (a memory limit): the file was still checked
        // to be a regular one before it is opened.
        promise->set_value(loader());
    }
    return future;
}

QString ConfigFileNoAnswerText(int iTimeoutMs)
{
    // Rounds up to whole seconds: 15000 ms gives 15, 15001 ms gives 16, and 1 ms gives 1 rather
    // than 0.
    return QCoreApplication::translate("ConfigFileLoad", "It did not answer within %1 s")
        .arg((iTimeoutMs + 999) / 1000);
}
