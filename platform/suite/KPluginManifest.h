#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The description of one plug-in folder, its "manifest.json":
//   { "name": "photoapplist", "version": "1.0.2", "host": "photo",
//     "dependencies": "a;b", "program": "bin/tool",
//     "files": [ { "path": "photoapplist.cfg", "sha256": "<64 hex digits>" } ] }
// "host" defaults to "photo". "program", when given, must be one of the listed files.
//
// A manifest that is not such an object, names a file outside its folder (absolute, "." or ".."
// components, empty), carries a digest that is not 64 hex digits, or has a name or version that is
// not one plain folder-name part (letters, digits, ".", "_", "-", not starting with ".") is refused
// as a whole: a plug-in is never installed or trusted from part of its description. Name and
// version make the install folder's name, so nothing in them may point elsewhere.
class KPluginManifest
{
public:
    struct File
    {
        QString path;
        // Lower-case hex.
        QByteArray sha256;
    };

    static const QString kFileName;
    static const QString kDefaultHost;

    // Reads and checks the manifest of a folder; false when it is missing or refused.
    static bool readFolder(const QString &folder, KPluginManifest *out);
    static bool parse(const QByteArray &json, KPluginManifest *out);
    QByteArray toJson() const;

    // The dependencies' names, empty parts left out.
    QStringList dependencyNames() const;

    QString name;
    QString version;
    QString host = kDefaultHost;
    QString dependencies;
    QString program;
    QList<File> files;

private:
    static bool isSafeRelativePath(const QString &path);
    static bool isSafeNamePart(const QString &part);
    static bool isHexDigest(const QByteArray &digest);
};
