/*
 * Holds one folder behind a mutex and puts it at the front of LD_LIBRARY_PATH in a given
 * environment.
 */
#include "platform/modules/LibrarySearchFolder.h"

#include <QMutexLocker>
#include <QProcessEnvironment>

namespace platform {

namespace {
const QString kLibraryPath = QStringLiteral("LD_LIBRARY_PATH");
}

QString LibrarySearchFolder::folder() const
{
    const QMutexLocker lock(&m_mutex);
    return m_folder;
}

void LibrarySearchFolder::setFolder(const QString &folder)
{
    const QMutexLocker lock(&m_mutex);
    m_folder = folder;
}

void LibrarySearchFolder::applyTo(QProcessEnvironment *environment) const
{
    // folder() returns a copy and releases the mutex, so the environment is edited without holding
    // it.
    const QString first = folder();
    if (first.isEmpty() || !environment)
        return;
    const QString rest = environment->value(kLibraryPath);
    // "/a" before "/b:/c" gives "/a:/b:/c". An empty rest adds no colon, because the loader reads
    // an empty entry as the current directory.
    environment->insert(kLibraryPath, rest.isEmpty() ? first : first + QLatin1Char(':') + rest);
}

LibrarySearchFolder &LibrarySearchFolder::process()
{
    static LibrarySearchFolder folder;
    return folder;
}

} // namespace platform
