#pragma once

#include "LaunchFixture.h"
#include "SigningFixture.h"
#include "foundation/launch/InstallLookup.h"

#include <QCryptographicHash>
#include <QStandardPaths>

// A fake install of the suite for the launch checks: the install root "suite" with its program
// folder "suite/corebin" (trusting the test CA), "addons", "utility" and "tools" folders, an
// unrelated folder "elsewhere", and the maker's folder below the user's data folder.
class LaunchTree
{
public:
    enum Signature { Unsigned, Maker, ThirdParty, MakerInOtherCase, UntrustedMaker };

    explicit LaunchTree(const SigningFixture &signing)
        : m_signing(signing)
    {
        QFile ca(signing.caCertificate());
        ca.open(QIODevice::ReadOnly);
        m_tree.write(QStringLiteral("suite/corebin/data/codesign.pem"), ca.readAll());
        m_tree.mkdir(QStringLiteral("suite/corebin/addons"));
        m_tree.mkdir(QStringLiteral("elsewhere"));
        setProductValue(m_settings, corvolite::ProductBranch::Machine, corvolite::kCommonKey,
                        QStringLiteral("InstallRoot"), installRoot());
    }

    QString installRoot() const { return m_tree.path(QStringLiteral("suite")); }
    QString path(const QString &relative) const { return m_tree.path(relative); }
    static QString roamingMakerFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/talmere");
    }
    platform::FakeSettingsStore &settings() { return m_settings; }
    // The executable of the test's "process": a folder without the core marker.
    QString executable() const { return m_tree.path(QStringLiteral("host/photolumigrid")); }

    // Writes a program (or, with executable false, a document) at the relative path (a path
    // starting with "roaming/" goes below the maker's roaming folder).
    QString addFile(const QString &relative, Signature signature, bool listed = false,
                    bool executable = true, const QByteArray &contents = QByteArray())
    {
        const QString full = place(relative);
        const QByteArray body = contents.isEmpty()
            ? QByteArray("#!/bin/sh\n# ") + relative.toUtf8() + '\n'
            : contents;
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(body);
        file.close();
        QFile::Permissions permissions
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (executable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.setPermissions(permissions);
        if (signature != Unsigned)
            m_signing.sign(full, SigningFixture::Signer(signature - 1));
        if (listed)
            listDigest(full);
        return full;
    }

    void listDigest(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        m_list += QFileInfo(path).fileName().toUtf8() + ';'
            + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex() + '\n';
        m_tree.write(QStringLiteral("suite/corebin/data/verify_oem_hash.dat"), m_list);
    }

    void writeConfigCenter(const QByteArray &json)
    {
        m_tree.write(QStringLiteral("suite/corebin/configcenter.json"), json);
    }

private:
    QString place(const QString &relative) const
    {
        if (relative.startsWith(QLatin1String("roaming/")))
            return roamingMakerFolder() + relative.mid(7);
        return m_tree.path(relative);
    }

    const SigningFixture &m_signing;
    FakeTree m_tree;
    platform::FakeSettingsStore m_settings;
    QByteArray m_list;
};
