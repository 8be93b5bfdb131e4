#pragma once

#include "foundation/launch/LaunchContext.h"
#include "tests/support/FakeSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

// Sets a value of the fake store by its registry-style key, as the launch library reads it.
inline void setProductValue(platform::FakeSettingsStore &store, corvolite::ProductBranch branch,
                            const QString &key, const QString &name, const QVariant &value)
{
    const QString group = platform::SettingsStore::groupOfBranchKey(key);
    store.setValue(branch == corvolite::ProductBranch::Machine ? platform::SettingsScope::System
                                                               : platform::SettingsScope::User,
                   group + QLatin1Char('/') + name, value);
}

inline QVariant productValue(const platform::FakeSettingsStore &store,
                             corvolite::ProductBranch branch, const QString &key,
                             const QString &name)
{
    const QString group = platform::SettingsStore::groupOfBranchKey(key);
    return store.value(branch == corvolite::ProductBranch::Machine ? platform::SettingsScope::System
                                                                   : platform::SettingsScope::User,
                       group + QLatin1Char('/') + name);
}

// A temporary folder to build fake install trees in, with files of given contents.
class FakeTree
{
public:
    FakeTree()
        : m_root(QDir(m_dir.path()).canonicalPath())
    {
    }

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    QString write(const QString &relative, const QByteArray &contents,
                  QFile::Permissions permissions
                  = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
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

// Installs a launch context and a settings store for one test; the program's own come back after.
class ScopedLaunchContext
{
public:
    ScopedLaunchContext(platform::SettingsStore *settings, corvolite::LaunchSeams seams)
        : m_context(std::make_unique<corvolite::LaunchContext>(seams))
    {
        platform::SettingsStore::setInstance(settings);
        corvolite::LaunchContext::install(m_context.get());
    }
    ~ScopedLaunchContext()
    {
        corvolite::LaunchContext::install(nullptr);
        platform::SettingsStore::setInstance(nullptr);
    }
    corvolite::LaunchContext &context() { return *m_context; }

private:
    std::unique_ptr<corvolite::LaunchContext> m_context;
};
