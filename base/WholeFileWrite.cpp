#include "base/WholeFileWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
bool syncDescriptor(int fd, QString *psError)
{
    if (::fsync(fd) == 0 || errno == EINVAL) // EINVAL: a file that cannot be synced, nothing to report
        return true;
    if (psError)
        *psError = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
#endif
} // namespace

FileWriteOutcome WriteWholeFile(const QString &sPath, const QByteArray &bytes)
{
    QSaveFile file(sPath);
    // Unbuffered, so that every failure shows at the write that meets it and
    // none is left for the flush inside commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    qint64 iWritten = 0;
    while (iWritten < bytes.size()) {
        const qint64 iNow = file.write(bytes.constData() + iWritten, bytes.size() - iWritten);
        if (iNow <= 0) {
            // A short write without an error state: the file size limit, or a
            // disk that filled exactly at the end of the last write.
            const QString sError =
                file.error() != QFileDevice::NoError
                    ? file.errorString()
                    : QCoreApplication::translate("WholeFileWrite", "The disk took only part of the file");
            file.cancelWriting();
            return {false, sError};
        }
        iWritten += iNow;
    }
    QString sError;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        sError = file.errorString();
        file.cancelWriting();
        return {false, sError};
    }
#ifdef Q_OS_UNIX
    if (!syncDescriptor(file.handle(), &sError)) {
        file.cancelWriting();
        return {false, sError};
    }
#endif
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

bool SyncFileToDisk(const QString &sPath, QString *psError)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(sPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (psError)
            *psError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const bool bSynced = syncDescriptor(fd, psError);
    ::close(fd);
    return bSynced;
#else
    Q_UNUSED(sPath);
    Q_UNUSED(psError);
    return true;
#endif
}

void SyncFolderToDisk(const QString &sFolder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(sFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(sFolder);
#endif
}
