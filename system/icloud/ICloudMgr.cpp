/*
 * Finds out whether the iCloud client is installed and where its Photos folder lies, and
 * separately checks that given files can be read from the local disk. The constructor starts from
 * the stored answer; startDetect then runs the static probes on the pool and passes their results
 * to onDetectFinished, which updates the members and emits changed. The members have no lock, so
 * the getters belong on the manager's thread. The file check shares no state with the detection
 * and matches answers to requests by task id.
 */
#include "system/icloud/ICloudMgr.h"

#include "foundation/settings/KAsyncTask.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/files/LocalAvailability.h"
#include "platform/instance/CurrentUserSid.h"
#include "platform/process/TrustedPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUuid>

namespace {

const QString kInstalledKey = QStringLiteral("icloud_install");
const QString kQueryProgramKey = QStringLiteral("icloud_query_program");
const QString kQueryArgumentsKey = QStringLiteral("icloud_query_arguments");
const QString kPackageName = QStringLiteral("AppleInc.iCloud");
const QString kSyncRootPrefix = QStringLiteral("iCloudPhotos!");
constexpr int kQueryLimitMs = 30000;

// The query program runs only when nobody but root or this user could have put it there.
QString verifiedProgram(const QString &program)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return QString();
    const QFileInfo info(program);
    // Links are resolved first, and the resolved path is both what the tests look at and what is
    // returned, so the file run is the one examined. A missing file gives an empty path.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()
        || !QFileInfo(canonical).isExecutable() || !platform::isInTrustedPlace(canonical))
        return QString();
    return canonical;
}

QString runQuery(const QString &program, const QStringList &arguments)
{
    QProcess query;
    query.setProcessChannelMode(QProcess::MergedChannels);
    query.start(program, arguments, QIODevice::ReadWrite);
    if (!query.waitForStarted(kQueryLimitMs))
        return QString();
    // Gives the program end of input, so one that reads its standard input does not wait until the
    // limit.
    query.closeWriteChannel();
    const bool finished = query.waitForFinished(kQueryLimitMs);
    // Each wait has its own limit of 30 s: for the start, for the end and for the end after the
    // kill. The last one lets the process finish before the QProcess is destroyed. Partial output
    // is discarded.
    if (!finished) {
        query.kill();
        query.waitForFinished(kQueryLimitMs);
        return QString();
    }
    return QString::fromLocal8Bit(query.readAll()).trimmed();
}

bool namesThePackage(const QString &output)
{
    if (output.isEmpty())
        return false;
    const QString firstLine = output.section(QLatin1Char('\n'), 0, 0);
    const QStringList parts = firstLine.split(QLatin1Char(':'));
    // "Name : AppleInc.iCloud" splits into two parts that match once trimmed. A second colon on
    // the line makes three parts and is refused, as is different letter case.
    return parts.size() == 2 && parts.at(0).trimmed() == QLatin1String("Name")
        && parts.at(1).trimmed() == kPackageName;
}

// Puts every path into exactly one of the two lists, in input order. An empty file counts as read
// although it has no first byte to fetch.
QStringList openEach(const QStringList &files, QStringList &failed)
{
    QStringList opened;
    for (const QString &path : files) {
        QFile file(path);
        char first = 0;
        // Reading is what makes a fetch-on-read folder bring the content; only content that is
        // on the disk afterwards counts.
        const bool read
            = file.open(QIODevice::ReadOnly) && (file.size() == 0 || file.read(&first, 1) == 1);
        file.close();
        (read && platform::isFileLocallyAvailable(path) ? opened : failed) << path;
    }
    return opened;
}

} // namespace

ICloudMgr::ICloudMgr()
    : m_installed(MultiHelper::PhotoLumigridSetting().value(kInstalledKey, false).toBool())
{
    // Only the installed flag is stored, so the folder is looked up again here. With a stored
    // false it stays empty until a detection finishes.
    if (m_installed)
        m_photosFolder = findICloudPhotosFolder();
}

ICloudMgr *ICloudMgr::instance()
{
    // The first caller's thread constructs the manager and becomes its thread, so that thread
    // needs a running event loop for detection results to arrive.
    static ICloudMgr manager;
    return &manager;
}

QString ICloudMgr::syncRootFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/talmere/SyncRootManager.ini");
}

void ICloudMgr::startDetect()
{
    // The flag is not cleared when the result arrives, which limits the process to one detection.
    // It is a plain bool, so startDetect belongs on one thread.
    if (m_detecting)
        return;
    m_detecting = true;
    // The task captures a guarded pointer and calls only static probes, so it reads no members
    // from the pool thread. The slot is invoked by name: renaming it or changing its argument
    // types breaks the call at run time, not at compile time.
    QPointer<ICloudMgr> self(this);
    QThreadPool::globalInstance()->start(new MultiHelper::KAsyncTask([self] {
                                             const bool installed = isICloudAppInstalled();
                                             const QString folder = findICloudPhotosFolder();
                                             if (self)
                                                 QMetaObject::invokeMethod(self, "onDetectFinished",
                                                                           Q_ARG(bool, installed),
                                                                           Q_ARG(QString, folder));
                                         }),
                                         0);
}

bool ICloudMgr::isICloudAppInstalled()
{
    MultiHelper::PhotoLumigridSetting settings;
    const QString program = verifiedProgram(settings.value(kQueryProgramKey).toString());
    if (program.isEmpty())
        return false;
    return namesThePackage(runQuery(program, settings.value(kQueryArgumentsKey).toStringList()));
}

QString ICloudMgr::findICloudPhotosFolder()
{
    const QString sid = platform::currentUserSidString();
    if (sid.isEmpty() || !QFileInfo::exists(syncRootFile()))
        return QString();
    QSettings roots(syncRootFile(), QSettings::IniFormat);
    for (const QString &group : roots.childGroups()) {
        if (!group.startsWith(kSyncRootPrefix + sid))
            continue;
        roots.beginGroup(group);
        roots.beginGroup(QStringLiteral("UserSyncRoots"));
        // The first matching group decides; if it holds no value for this user, the result is
        // empty. The open groups end with the local settings object.
        return QDir::toNativeSeparators(roots.value(sid).toString());
    }
    return QString();
}

void ICloudMgr::onDetectFinished(bool installed, const QString &folder)
{
    // A detection that confirms the known answer writes no setting and emits nothing. Otherwise
    // both members are set before the signal, so slots that ask the getters see the new state.
    if (installed == m_installed && folder == m_photosFolder)
        return;
    m_installed = installed;
    m_photosFolder = folder;
    MultiHelper::PhotoLumigridSetting().setValue(kInstalledKey, installed);
    emit changed();
}

bool ICloudMgr::isPhotosFolderAvailable() const
{
    // Asks the disk on every call, so a folder that was removed or unmounted since the detection
    // stops counting without a new one.
    return m_installed && !m_photosFolder.isEmpty() && QFileInfo(m_photosFolder).isDir();
}

QString ICloudMgr::iCloudPhotosFolder() const
{
    return isPhotosFolderAvailable() ? m_photosFolder : QString();
}

QString ICloudMgr::checkFilesDownloadedAsync(const QStringList &files, QObject *receiver,
                                             const QString &method)
{
    const QString taskId = QUuid::createUuid().toString(QUuid::Id128);
    // Without a receiver the manager's own signal is invoked by name, which emits it. A receiver's
    // method must be invokable with a QString and two QStringLists, and is given without a
    // signature.
    QPointer<QObject> target(receiver ? receiver : this);
    const QByteArray name = receiver ? method.toLatin1() : QByteArrayLiteral("fileDownloaded");
    QThreadPool::globalInstance()->start(
        new MultiHelper::KAsyncTask([target, name, files, taskId] {
            QStringList failed;
            const QStringList opened = openEach(files, failed);
            // If the target is gone the result is dropped, though the files have been opened.
            if (target)
                QMetaObject::invokeMethod(target, name.constData(), Q_ARG(QString, taskId),
                                          Q_ARG(QStringList, opened), Q_ARG(QStringList, failed));
        }),
        0);
    return taskId;
}
