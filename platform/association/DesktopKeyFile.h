#pragma once

#include <QString>
#include <QStringList>

struct _GKeyFile;

namespace platform {

// One file of the freedesktop key-file format (desktop entries, mimeapps.list, simple ini
// files), parsed by GLib as the desktop itself parses it. A file that is missing, unreadable
// or malformed loads as nothing: every read then answers empty.
class DesktopKeyFile
{
public:
    DesktopKeyFile();
    ~DesktopKeyFile();
    DesktopKeyFile(const DesktopKeyFile &) = delete;
    DesktopKeyFile &operator=(const DesktopKeyFile &) = delete;

    // Comments and translations are kept, so a file written back keeps them.
    bool load(const QString &path);
    // The ';'-separated values of the key; empty when the key is absent.
    QStringList stringList(const QString &group, const QString &key) const;
    // The value exactly as written (no unescaping); null when the key is absent.
    QString rawValue(const QString &group, const QString &key) const;

    void setStringList(const QString &group, const QString &key, const QStringList &values);
    // Writes the whole file at once (a reader never sees half of it).
    bool save(const QString &path) const;

private:
    _GKeyFile *m_file;
};

} // namespace platform
