/*
 * Copies a plug-in and its dependencies from the repository folder into the addons folder in small
 * timer steps, so the event loop keeps running. load prepares one job per plug-in; onStep then
 * copies one file per tick into the job's staging folder, checking its hash, and a further tick
 * renames that folder into place. fail ends the load and drops the remaining staging folders, but
 * jobs already installed stay installed.
 */
#include "platform/suite/KPluginLoader.h"

#include "platform/suite/KPluginManager.h"
#include "platform/suite/PluginFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <cstdio>

namespace {

bool readManifest(const QString &folder, const QString &pluginName, KPluginManifest *out)
{
    return !folder.isEmpty() && KPluginManifest::readFolder(folder, out) && out->name == pluginName;
}

// Name scan with version 1.2 gives scan_1.2; without a version it is just scan.
QString installFolderName(const KPluginManifest &manifest)
{
    return manifest.version.isEmpty() ? manifest.name
                                      : manifest.name + QLatin1Char('_') + manifest.version;
}

// The folder a manifest installs to: one entry right below the addons folder, itself no link, or
// empty when the manifest's names would lead anywhere else.
QString installTarget(const QString &addons, const KPluginManifest &manifest)
{
    const QString folderName = installFolderName(manifest);
    const QFileInfo target(QDir(addons).filePath(folderName));
    // Name and version are text from the manifest, so a slash or a lone .. must not steer the
    // later rename out of the addons folder.
    if (folderName.contains(QLatin1Char('/')) || folderName == QLatin1String("..")
        || target.isSymLink()
        || target.absoluteDir().canonicalPath() != QDir(addons).canonicalPath())
        return QString();
    return target.absoluteFilePath();
}

} // namespace

KPluginLoader::KPluginLoader(KPluginManager &store, QObject *parent, const QString &pluginName,
                             const QString &)
    : QObject(parent)
    , m_store(store)
    , m_pluginName(pluginName)
{
    m_stepTimer.setInterval(store.copyStepInterval());
    connect(&m_stepTimer, &QTimer::timeout, this, &KPluginLoader::onStep);
}

KPluginLoader::~KPluginLoader() = default;

bool KPluginLoader::checkPluginIsInLocal() const
{
    return isLocal(m_pluginName);
}

bool KPluginLoader::isLocal(const QString &pluginName) const
{
    KPluginManifest installed;
    if (!readManifest(platform::installedPluginFolder(m_store.addonsFolder(), pluginName),
                      pluginName, &installed))
        return false;
    // With no usable copy in the repository there is nothing newer to fetch, so the installed one
    // counts as local.
    KPluginManifest offered;
    if (!readManifest(platform::installedPluginFolder(m_store.repositoryFolder(), pluginName),
                      pluginName, &offered))
        return true;
    // Versions compare number by number: an offered 1.10 is newer than an installed 1.9, which
    // makes the plug-in not local.
    return QVersionNumber::compare(QVersionNumber::fromString(offered.version),
                                   QVersionNumber::fromString(installed.version))
        <= 0;
}

void KPluginLoader::setDependPlugin(const QStringList &pluginNames)
{
    m_dependencies = pluginNames;
}

void KPluginLoader::load(int)
{
    // Dropping old jobs also deletes their staging folders, and the counters restart for the new
    // load.
    m_jobs.clear();
    m_jobIndex = 0;
    m_fileIndex = 0;
    m_filesDone = 0;
    m_filesTotal = 0;
    m_finished = false;
    QStringList names;
    for (const QString &dependency : qAsConst(m_dependencies)) {
        // For plug-in A with dependencies B, B, C and A, where C is up to date, only B is kept.
        if (dependency != m_pluginName && !names.contains(dependency) && !isLocal(dependency))
            names << dependency;
    }
    // The plug-in itself goes last, after its dependencies are in place, and is copied even when
    // it is already local.
    names << m_pluginName;
    for (const QString &name : qAsConst(names)) {
        if (!prepareJob(name))
            return;
    }
    m_stepTimer.start();
}

bool KPluginLoader::prepareJob(const QString &pluginName)
{
    Job job;
    job.name = pluginName;
    job.sourceFolder = platform::installedPluginFolder(m_store.repositoryFolder(), pluginName);
    if (!readManifest(job.sourceFolder, pluginName, &job.manifest)) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this, pluginName] {
            fail(QStringLiteral("no usable copy in the repository: ") + pluginName);
        });
        return false;
    }
    // QTemporaryDir does not create missing parent folders, so the addons folder has to exist
    // first.
    if (!QDir().mkpath(m_store.addonsFolder())) {
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("addons folder not made")); });
        return false;
    }
    // Staging lies inside the addons folder because rename(2) cannot move a folder to another file
    // system.
    job.staging = std::make_unique<QTemporaryDir>(
        QDir(m_store.addonsFolder())
            .filePath(QStringLiteral(".staging-%1-XXXXXX").arg(pluginName)));
    m_filesTotal += job.manifest.files.size();
    m_jobs.push_back(std::move(job));
    return true;
}

void KPluginLoader::onStep()
{
    if (m_finished || m_jobIndex >= m_jobs.size())
        return;
    Job &job = m_jobs[m_jobIndex];
    // QTemporaryDir reports a failed creation only through isValid, so this is asked before files
    // are written.
    if (!job.staging->isValid()) {
        fail(QStringLiteral("staging folder not made for ") + job.name);
        return;
    }
    if (m_fileIndex < job.manifest.files.size()) {
        const KPluginManifest::File &file = job.manifest.files.at(m_fileIndex);
        if (!copyFile(job, file)) {
            fail(QStringLiteral("file refused: %1/%2").arg(job.name, file.path));
            return;
        }
        ++m_fileIndex;
        ++m_filesDone;
        // Progress counts files over all jobs: with jobs of 2 and 3 files, the first file of the
        // second job reports 3/5 = 0.6.
        emit loadProgress(m_filesTotal > 0 ? double(m_filesDone) / m_filesTotal : 1.0);
        return;
    }
    if (!install(job)) {
        fail(QStringLiteral("not installed: ") + job.name);
        return;
    }
    ++m_jobIndex;
    m_fileIndex = 0;
    if (m_jobIndex < m_jobs.size())
        return;
    // The state is settled before the signals go out, so a slot may call load again without its
    // new state being overwritten.
    m_stepTimer.stop();
    m_finished = true;
    // No file means no progress was reported so far, so the full value is sent once.
    if (m_filesTotal == 0)
        emit loadProgress(1.0);
    emit pluginLoadSuccess();
}

bool KPluginLoader::copyFile(const Job &job, const KPluginManifest::File &file)
{
    const QString sourcePath = QDir(job.sourceFolder).filePath(file.path);
    const QFileInfo sourceInfo(sourcePath);
    // A link could hand over any file of the machine under the manifest's name.
    if (sourceInfo.isSymLink() || !sourceInfo.isFile())
        return false;
    QFile source(sourcePath);
    const QString targetPath = QDir(job.staging->path()).filePath(file.path);
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(targetPath).path()))
        return false;
    QFile target(targetPath);
    // NewOnly refuses an existing file, so a manifest that lists the same path twice fails the
    // load.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        // An empty chunk before the end means a read error, and a short write is refused too.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
        // The digest takes the same bytes that were written, so the source is not read a second
        // time for the check.
        digest.addData(chunk);
    }
    // This keeps the execute permission of programs.
    target.setPermissions(source.permissions());
    // toHex gives lowercase digits, so the manifest's sum must be lowercase as well. The flush
    // brings out write errors still held back by buffering.
    return source.error() == QFile::NoError && target.flush()
        && digest.result().toHex() == file.sha256;
}

bool KPluginLoader::install(Job &job)
{
    QFile manifestFile(QDir(job.staging->path()).filePath(KPluginManifest::kFileName));
    // A manifest that lists its own file name among the files fails here, since that file already
    // exists.
    if (!manifestFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || manifestFile.write(job.manifest.toJson()) < 0 || !manifestFile.flush())
        return false;
    manifestFile.close();
    const QString addons = m_store.addonsFolder();
    const QString target = installTarget(addons, job.manifest);
    if (target.isEmpty())
        return false;
    // The copy it replaces moves aside first (rename(2) replaces an empty folder), and comes back
    // if the new copy cannot take its place.
    QTemporaryDir aside(QDir(addons).filePath(QStringLiteral(".replaced-%1-XXXXXX").arg(job.name)));
    // Only a folder of the same name is replaced: installing scan 1.3 leaves scan_1.2 where it is.
    const bool replacing = QFileInfo::exists(target);
    if (replacing
        && (!aside.isValid()
            || std::rename(QFile::encodeName(target).constData(),
                           QFile::encodeName(aside.path()).constData())
                != 0))
        return false;
    if (std::rename(QFile::encodeName(job.staging->path()).constData(),
                    QFile::encodeName(target).constData())
        != 0) {
        // Once the old copy is back, aside's path is gone and its destructor has nothing to
        // delete. After a successful install that destructor removes the old copy.
        if (replacing)
            std::rename(QFile::encodeName(aside.path()).constData(),
                        QFile::encodeName(target).constData());
        return false;
    }
    // The staging folder now lives under the target name, so its old path is no longer to be
    // cleaned up.
    job.staging->setAutoRemove(false);
    // Dependencies do not change the folder that pluginDirPath reports.
    if (job.name == m_pluginName)
        m_installedFolder = target;
    return true;
}

// Reports only the first failure of a load. It destroys the jobs, so a Job reference held by
// onStep is dead afterwards and the caller must return at once.
void KPluginLoader::fail(const QString &why)
{
    if (m_finished)
        return;
    m_finished = true;
    m_stepTimer.stop();
    m_errorText = why;
    // Staging folders of this load go with their jobs.
    m_jobs.clear();
    emit pluginLoadFailed();
}

QString KPluginLoader::pluginDirPath() const
{
    // The folder installed by this loader comes first; otherwise the addons folder is searched.
    if (!m_installedFolder.isEmpty())
        return m_installedFolder;
    return platform::installedPluginFolder(m_store.addonsFolder(), m_pluginName);
}
