/*
 * Picks the process's settings store and translates registry-style paths and folder paths into its
 * keys. An atomic pointer holds the installed store; while it is null, calls go to the file store,
 * which is created on first need.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/settings/IniSettingsStore.h"

#include <QUrl>
#include <atomic>

namespace platform {

namespace {
std::atomic<SettingsStore *> g_installed { nullptr };

SettingsStore &fileStore()
{
    static IniSettingsStore store;
    return store;
}

// "/" and "\" split a key into groups; "%" is encoded too so that decoding is exact.
const QByteArray kPathKeyEncoded = "/\\%";
} // namespace

SettingsStore &SettingsStore::instance()
{
    SettingsStore *installed = g_installed.load();
    return installed ? *installed : fileStore();
}

void SettingsStore::setInstance(SettingsStore *store)
{
    g_installed.store(store);
}

QString SettingsStore::groupOfBranchKey(const QString &keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Three parts are needed to drop the prefix: "Software\talmere" alone stays
    // "Software/talmere".
    const bool suiteBranch = parts.size() >= 3
        && parts.at(0).compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0
        && parts.at(1).compare(QLatin1String("talmere"), Qt::CaseInsensitive) == 0;
    if (suiteBranch)
        parts.erase(parts.begin(), parts.begin() + 3);
    return parts.join(QLatin1Char('/'));
}

QString SettingsStore::keyOfPath(const QString &path)
{
    // "/a%b" becomes "%2Fa%25b"; the encoded text is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArray(), kPathKeyEncoded));
}

QString SettingsStore::pathFromKey(const QString &key)
{
    return QUrl::fromPercentEncoding(key.toLatin1());
}

} // namespace platform
