/*
 * Wraps one GLib key file: load fills the handle from disk, the getters copy values out of it,
 * setStringList changes it in memory and save writes it back. The handle is replaced when a load
 * fails and freed in the destructor. Reads after a failed load therefore work on an empty key
 * file.
 */
#include "platform/association/DesktopKeyFile.h"

#include <QFile>
#include <glib.h>
#include <vector>

namespace platform {

DesktopKeyFile::DesktopKeyFile()
    : m_file(g_key_file_new())
{
}

DesktopKeyFile::~DesktopKeyFile()
{
    g_key_file_free(m_file);
}

bool DesktopKeyFile::load(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto flags = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    if (g_key_file_load_from_file(m_file, name.constData(), flags, nullptr))
        return true;
    // A failed parse may leave part of the file behind.
    g_key_file_free(m_file);
    // The fresh handle keeps m_file usable, so that setStringList and save can still build a new
    // file after a failed load.
    m_file = g_key_file_new();
    return false;
}

QStringList DesktopKeyFile::stringList(const QString &group, const QString &key) const
{
    gsize count = 0;
    gchar **values = g_key_file_get_string_list(m_file, group.toUtf8().constData(),
                                                key.toUtf8().constData(), &count, nullptr);
    QStringList list;
    // For an absent key GLib returns null: the loop is then skipped, and g_strfreev accepts null.
    for (gsize i = 0; values && i < count; ++i)
        list << QString::fromUtf8(values[i]);
    g_strfreev(values);
    return list;
}

QString DesktopKeyFile::rawValue(const QString &group, const QString &key) const
{
    gchar *value = g_key_file_get_value(m_file, group.toUtf8().constData(),
                                        key.toUtf8().constData(), nullptr);
    // An absent key gives a null string, while a key with nothing after its '=' gives an empty one
    // that is not null.
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

void DesktopKeyFile::setStringList(const QString &group, const QString &key,
                                   const QStringList &values)
{
    // These arrays own the UTF-8 text that the pointers below refer to, so they must stay alive
    // and unchanged until GLib has taken the list.
    std::vector<QByteArray> bytes;
    bytes.reserve(values.size());
    for (const QString &value : values)
        bytes.push_back(value.toUtf8());
    std::vector<const gchar *> pointers;
    pointers.reserve(bytes.size());
    for (const QByteArray &value : bytes)
        pointers.push_back(value.constData());
    g_key_file_set_string_list(m_file, group.toUtf8().constData(), key.toUtf8().constData(),
                               pointers.data(), pointers.size());
}

bool DesktopKeyFile::save(const QString &path) const
{
    return g_key_file_save_to_file(m_file, QFile::encodeName(path).constData(), nullptr);
}

} // namespace platform
