#pragma once

#include "foundation/launch/LaunchContext.h"
#include "foundation/launch/ProductValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

// Product values held in memory, keyed as the registry names them.
class FakeProductValues : public corvolite::ProductValueStore
{
public:
    QVariant value(corvolite::ProductBranch branch, const QString &key,
                   const QString &name) const override
    {
        return m_values.value(path(branch, key, name));
    }
    bool setValue(corvolite::ProductBranch branch, const QString &key, const QString &name,
                  const QString &text) override
    {
        m_values.insert(path(branch, key, name), text);
        return true;
    }
    void set(corvolite::ProductBranch branch, const QString &key, const QString &name,
             const QVariant &value)
    {
        m_values.insert(path(branch, key, name), value);
    }

private:
    static QString path(corvolite::ProductBranch branch, const QString &key, const QString &name)
    {
        return QString::number(int(branch)) + QLatin1Char('|') + key + QLatin1Char('|') + name;
    }
    QMap<QString, QVariant> m_values;
};

// A temporary folder to build fake install trees in, with files of given contents.
class FakeTree
{
public:
    FakeTree() : m_root(QDir(m_dir.path()).canonicalPath()) {}

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    QString write(const QString &relative, const QByteArray &contents,
                  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner
                      | QFile::ReadGroup | QFile::ReadOther)
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(contents);
        file.close();
        file.setPermissions(permissions);
        return full;
    }
    QString mkdir(const QString &relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// An encoded digest list: the 4-byte little-endian length, then base64 of the plain text.
inline QByteArray encodedHashList(const QByteArray &plainText)
{
    const QByteArray text = plainText.toBase64();
    QByteArray prefix(4, '\0');
    qToLittleEndian<quint32>(quint32(text.size()), prefix.data());
    return prefix + text;
}

// Installs a launch context over fake seams for one test; the program's own comes back after.
class ScopedLaunchContext
{
public:
    explicit ScopedLaunchContext(corvolite::LaunchSeams seams)
        : m_context(std::make_unique<corvolite::LaunchContext>(seams))
    {
        corvolite::LaunchContext::install(m_context.get());
    }
    ~ScopedLaunchContext() { corvolite::LaunchContext::install(nullptr); }
    corvolite::LaunchContext &context() { return *m_context; }

private:
    std::unique_ptr<corvolite::LaunchContext> m_context;
};
