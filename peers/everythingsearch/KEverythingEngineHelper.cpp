/*
 * Turns one instance's settings into a search scope, runs text searches on a pool thread and
 * serves their hits in pages. init decides whether searching is possible, so it has to come before
 * search; until it succeeds a search just finishes empty. One search exists at a time: a new one
 * cancels the last and waits for it. The worker gets copies of query and scope, and its hits are
 * taken over only when its finish reaches onSearchDone.
 */
#include "peers/everythingsearch/KEverythingEngineHelper.h"

#include "peers/everythingsearch/EverythingTextQuery.h"
#include "platform/search/EverythingIniPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QtConcurrent>

const QString KEverythingEngineHelper::kDefaultDatabase
    = QStringLiteral("/var/lib/plocate/plocate.db");
const QString KEverythingEngineHelper::kDefaultPlocate = QStringLiteral("/usr/bin/plocate");

namespace {

enum InitError {
    kNothingToSearch = 1,
    kNoIndexProgram = 2,
    kUnreadableDatabase = 3,
    kUnreadableSettings = 4,
    kRefusedInstance = 7,
};

constexpr int kProbeMs = 10000;

// The system's index is readable only by the index program's group, which the program joins when
// it runs: such a database is asked through it (a count of empty names), any other one read here.
bool isIndexDatabase(const QString &path, const QString &plocate)
{
    // The length is given because the mark starts with a zero byte, which would end a plain C
    // string at once: one zero and seven letters make 8.
    static const QByteArray magic("\0plocate", 8);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return file.read(magic.size()) == magic;
    QProcess probe;
    probe.start(plocate,
                { QStringLiteral("-d"), path, QStringLiteral("-c"), QStringLiteral("-l"),
                  QStringLiteral("1"), QStringLiteral("--regex"), QStringLiteral("^$") });
    if (!probe.waitForFinished(kProbeMs)) {
        probe.kill();
        probe.waitForFinished(kProbeMs);
        return false;
    }
    bool counted = false;
    // A count of 0 is a success too; output that is no number, or any error text, means the
    // database could not be read.
    probe.readAllStandardOutput().trimmed().toInt(&counted);
    return counted && probe.readAllStandardError().isEmpty();
}

} // namespace

KEverythingEngineHelper::KEverythingEngineHelper(const QString &plocate, QObject *parent)
    : QObject(parent)
    , m_plocate(plocate)
{
    registerSearchResultMetaTypes();
}

KEverythingEngineHelper::~KEverythingEngineHelper()
{
    stopSearch();
}

void KEverythingEngineHelper::stopSearch()
{
    if (!m_watcher)
        return;
    // The flag goes up before the wait so that the worker ends early, and the disconnect keeps its
    // finish from reaching onSearchDone. The caller blocks until the worker has returned.
    m_cancelled->store(true);
    m_watcher->disconnect(this);
    m_watcher->waitForFinished();
    delete m_watcher;
    m_watcher = nullptr;
}

void KEverythingEngineHelper::init(bool cloudServiceEnabled, const QString &instanceName, int mode)
{
    Q_UNUSED(mode)
    const int error = readScope(cloudServiceEnabled, instanceName);
    m_ready = error == 0;
    QTimer::singleShot(0, this, [this, error] {
        if (error == 0)
            emit initialized();
        else
            emit initializedError(error);
    });
}

int KEverythingEngineHelper::readScope(bool cloudServiceEnabled, const QString &instanceName)
{
    if (!platform::isAcceptedInstanceName(instanceName))
        return kRefusedInstance;
    const QString iniPath = platform::everythingIniPath(instanceName);
    QFile iniFile(iniPath);
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile() || !iniFile.open(QIODevice::ReadOnly))
        return kUnreadableSettings;
    iniFile.close();
    QSettings ini(iniPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return kUnreadableSettings;
    ini.beginGroup(QStringLiteral("Everything"));
    m_scope.database = ini.value(QStringLiteral("database"), kDefaultDatabase).toString();
    m_scope.excludedNames = ini.value(QStringLiteral("exclude_folders")).toStringList();
    // An empty name would become the needle "/", which ends every folder path the walk tests, so
    // the whole walk would be left out.
    m_scope.excludedNames.removeAll(QString());
    m_scope.leaveOutCloudCache = cloudServiceEnabled;
    m_scope.plocate = m_plocate;
    m_scope.home = QDir::homePath();
    // The index program matters only when the database exists; otherwise the search walks the home
    // folder, which then has to be there.
    if (QFileInfo::exists(m_scope.database)) {
        if (!QFileInfo(m_plocate).isExecutable())
            return kNoIndexProgram;
        return isIndexDatabase(m_scope.database, m_plocate) ? 0 : kUnreadableDatabase;
    }
    return QFileInfo(m_scope.home).isDir() ? 0 : kNothingToSearch;
}

void KEverythingEngineHelper::search(const QString &text)
{
    stopSearch();
    m_results.clear();
    if (!m_ready) {
        QTimer::singleShot(0, this, &KEverythingEngineHelper::searchFinished);
        return;
    }
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_watcher = new QFutureWatcher<QVector<KSearchResultInfo>>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &KEverythingEngineHelper::onSearchDone);
    const EverythingTextQuery query = EverythingTextQuery::parse(text);
    const PictureIndexScope scope = m_scope;
    // The search keeps only a reference to the flag, so the task holds a share of it for as long
    // as it runs.
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_watcher->setFuture(QtConcurrent::run(
        [query, scope, cancelled] { return PictureIndexSearch(query, scope, *cancelled).run(); }));
}

void KEverythingEngineHelper::onSearchDone()
{
    m_results = m_watcher->result();
    // Deleted later, as this runs inside the watcher's own signal.
    m_watcher->deleteLater();
    m_watcher = nullptr;
    emit searchFinished();
}

int KEverythingEngineHelper::resultCount() const
{
    return m_results.size();
}

void KEverythingEngineHelper::getSearchResults(int offset, int count)
{
    QList<KSearchResultInfo> page;
    if (offset >= 0 && count > 0) {
        // Comparing i - offset with count avoids the sum offset + count, which could overflow.
        // With 60 hits, offset 40 and count 50 the page holds 20.
        for (int i = offset; i < m_results.size() && i - offset < count; ++i)
            page.append(m_results.at(i));
    }
    const int first = offset;
    QTimer::singleShot(
        0, this, [this, first, page] { emit getSearchResultsFinished(first, page.size(), page); });
}
