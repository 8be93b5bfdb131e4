/*
 * Answers configuration requests from a local JSON file, selecting by position only; the resource
 * code and the parameters are ignored. The file is read anew on each call, so an edit takes effect
 * at the next request.
 */
#include "platform/suite/FileAugurConfigSource.h"

#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A configuration file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 1024 * 1024;

QString installRoot()
{
    using platform::SettingsScope;
    const QString key = QStringLiteral("6.0/Common/InstallRoot");
    const platform::SettingsStore &store = platform::SettingsStore::instance();
    const QString user = store.value(SettingsScope::User, key).toString();
    // An empty user value counts as unset and lets the machine-wide one through.
    return user.isEmpty() ? store.value(SettingsScope::System, key).toString() : user;
}

} // namespace

FileAugurConfigSource::FileAugurConfigSource(const QString &path)
    : m_path(path)
{
}

QString FileAugurConfigSource::defaultPath()
{
    const QString root = installRoot();
    return root.isEmpty() ? QString()
                          : QDir(root).filePath(QStringLiteral("corebin/augurconfig.json"));
}

AugurAnswer FileAugurConfigSource::answer(const QString &, const QString &position,
                                          const QVariantMap &)
{
    AugurAnswer answer;
    QFile file(m_path);
    // The status is still AugurOk here: having no file is a valid answer with no objects.
    if (m_path.isEmpty() || !file.exists())
        return answer;
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        answer.status = AugurFailed;
        return answer;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonValue entries = document.object().value(position);
    // A broken document or a top-level array also leaves entries undefined, just like an absent
    // position, so the parse error and the document type must be tested too. A position holding
    // anything but an array, such as {"photo_start": 1}, fails as well.
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !(entries.isArray() || entries.isUndefined())) {
        answer.status = AugurFailed;
        return answer;
    }
    // Elements that are not objects are skipped without failing the request.
    for (const QJsonValue &entry : entries.toArray()) {
        if (entry.isObject())
            answer.configs.append(entry.toObject());
    }
    return answer;
}
