/*
 * Turns the JSON description of a plug-in folder into a checked record and back. Reading goes from
 * folder to bytes to parse, which tests the name, version, paths and digests with the helpers at
 * the end and gives up at the first bad value. The result is built in a local object and copied
 * out only once every test has passed, so a refused manifest leaves the caller's object as it was.
 * Writing does not repeat these tests.
 */
#include "platform/suite/KPluginManifest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A manifest lists a few files; anything larger is not one.
constexpr qint64 kMaxManifestBytes = 1 << 20;

} // namespace

const QString KPluginManifest::kFileName = QStringLiteral("manifest.json");
const QString KPluginManifest::kDefaultHost = QStringLiteral("photo");

bool KPluginManifest::readFolder(const QString &folder, KPluginManifest *out)
{
    QFile file(QDir(folder).filePath(kFileName));
    // The size is tested before reading, so a file above 1048576 bytes is refused outright rather
    // than cut short and parsed.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxManifestBytes)
        return false;
    return parse(file.read(kMaxManifestBytes), out);
}

bool KPluginManifest::parse(const QByteArray &json, KPluginManifest *out)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    KPluginManifest manifest;
    manifest.name = object.value(QStringLiteral("name")).toString();
    manifest.version = object.value(QStringLiteral("version")).toString();
    // A host that is missing or is not a JSON string becomes the default host; the other fields
    // become empty in that case.
    manifest.host = object.value(QStringLiteral("host")).toString(kDefaultHost);
    manifest.dependencies = object.value(QStringLiteral("dependencies")).toString();
    manifest.program = object.value(QStringLiteral("program")).toString();
    // The version may be empty, but the name may not, so an object without a name is refused here.
    if (!isSafeNamePart(manifest.name)
        || (!manifest.version.isEmpty() && !isSafeNamePart(manifest.version)))
        return false;
    // With no program named there is nothing to look for, so the condition counts as met from the
    // start; otherwise one of the listed paths has to equal it exactly.
    bool programListed = manifest.program.isEmpty();
    // A missing "files" value gives an empty array, so a manifest without files passes as long as
    // it names no program.
    for (const QJsonValue &value : object.value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = value.toObject();
        // Digests are lower-cased before the check, so upper-case hex is accepted and later
        // comparisons see one form.
        File file { entry.value(QStringLiteral("path")).toString(),
                    entry.value(QStringLiteral("sha256")).toString().toLatin1().toLower() };
        // The manifest may not list itself, since it cannot contain its own digest.
        if (!isSafeRelativePath(file.path) || file.path == kFileName || !isHexDigest(file.sha256))
            return false;
        programListed = programListed || file.path == manifest.program;
        manifest.files.append(file);
    }
    if (!programListed)
        return false;
    *out = manifest;
    return true;
}

QByteArray KPluginManifest::toJson() const
{
    QJsonArray fileArray;
    for (const File &file : files)
        fileArray.append(
            QJsonObject { { QStringLiteral("path"), file.path },
                          { QStringLiteral("sha256"), QString::fromLatin1(file.sha256) } });
    QJsonObject object { { QStringLiteral("name"), name },
                         { QStringLiteral("version"), version },
                         { QStringLiteral("host"), host },
                         { QStringLiteral("dependencies"), dependencies },
                         { QStringLiteral("files"), fileArray } };
    // Left out when empty; parse reads a missing program back as empty, so the round trip holds.
    if (!program.isEmpty())
        object.insert(QStringLiteral("program"), program);
    return QJsonDocument(object).toJson();
}

QStringList KPluginManifest::dependencyNames() const
{
    return dependencies.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool KPluginManifest::isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // Empty parts catch doubled and trailing slashes: "bin//tool" splits into "bin", "" and
        // "tool" and is refused, as is "bin/".
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool KPluginManifest::isSafeNamePart(const QString &part)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden names.
    if (part.isEmpty() || part.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : part) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            return false;
    }
    return true;
}

bool KPluginManifest::isHexDigest(const QByteArray &digest)
{
    // A SHA-256 value is 32 bytes, which makes 64 hex digits.
    if (digest.size() != 64)
        return false;
    for (char c : digest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
