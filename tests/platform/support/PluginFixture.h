#pragma once

#include "platform/suite/KPluginManifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

// Writes a plug-in folder the way the store lays them out: the files, then a manifest with each
// file's SHA-256. A test corrupts a copy afterwards to see the check refuse it.
struct PluginFixture
{
    QString name;
    QString version = QStringLiteral("1.0.0");
    QString host = QStringLiteral("photo");
    QString dependencies;
    QString program;
    QMap<QString, QByteArray> files;

    // Writes into <base>/<name> (or <name>_<version> with versionedFolder); returns the folder.
    QString writeInto(const QString &base, bool versionedFolder = false) const
    {
        const QString folder
            = QDir(base).filePath(versionedFolder ? name + QLatin1Char('_') + version : name);
        QDir().mkpath(folder);
        KPluginManifest manifest;
        manifest.name = name;
        manifest.version = version;
        manifest.host = host;
        manifest.dependencies = dependencies;
        manifest.program = program;
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            const QString path = QDir(folder).filePath(it.key());
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(it.value());
            manifest.files.append(
                { it.key(),
                  QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex() });
        }
        QFile manifestFile(QDir(folder).filePath(KPluginManifest::kFileName));
        manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        manifestFile.write(manifest.toJson());
        return folder;
    }
};
