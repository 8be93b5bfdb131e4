// GIO's headers use "signals" as an identifier, which Qt defines as a keyword: they come first.
#include "platform/desktop/GioDesktopBackground.h"

#include <gio/gio.h>
#include <iterator>

namespace platform {

namespace {

// Owns one GLib object reference.
template<typename T> struct GObjectRef
{
    // Takes over the caller's reference without adding one of its own.
    explicit GObjectRef(T *object)
        : object(object)
    {
    }
    ~GObjectRef()
    {
        if (object)
            g_object_unref(object);
    }
    GObjectRef(const GObjectRef &) = delete;
    GObjectRef &operator=(const GObjectRef &) = delete;
    T *object;
};

// False when the key is not writable, for example because an administrator has locked it.
bool setString(GSettings *settings, const char *key, const QString &value)
{
    return g_settings_set_string(settings, key, value.toUtf8().constData());
}

} // namespace

GioDesktopBackground::GioDesktopBackground(const QString &schemaId)
    : m_schemaId(schemaId)
{
}

DesktopBackground &DesktopBackground::system()
{
    static GioDesktopBackground background;
    return background;
}

QString GioDesktopBackground::optionOfStyle(int style)
{
    static const char *const options[] = { "centered", "wallpaper", "stretched", "scaled", "zoom" };
    // The style is an index into options: 1 gives "wallpaper", while -1 and 5 fall outside and
    // give an empty string.
    return style >= 0 && style < int(std::size(options)) ? QString::fromLatin1(options[style])
                                                         : QString();
}

bool GioDesktopBackground::setPicture(const QString &path, int style)
{
    const QString option = optionOfStyle(style);
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    // The schema is looked up first because creating settings for a schema that is not installed
    // would abort the process. TRUE extends the search to the parent sources.
    GSettingsSchema *schema = source
        ? g_settings_schema_source_lookup(source, m_schemaId.toUtf8().constData(), TRUE)
        : nullptr;
    if (option.isEmpty() || !schema) {
        // The lookup gave us a reference, which must also be dropped when only the style was
        // wrong.
        if (schema)
            g_settings_schema_unref(schema);
        return false;
    }
    // Writing a key that the schema lacks would abort the process, so the dark key is asked for
    // first.
    const bool hasDarkPicture = g_settings_schema_has_key(schema, "picture-uri-dark");
    GObjectRef<GSettings> settings(g_settings_new_full(schema, nullptr, nullptr));
    // The settings object now holds its own reference to the schema.
    g_settings_schema_unref(schema);
    gchar *uriText = g_filename_to_uri(path.toLocal8Bit().constData(), nullptr, nullptr);
    const QString uri = QString::fromUtf8(uriText);
    g_free(uriText);
    // The chain stops at the first refused key; a schema without the dark key passes that step
    // with no write.
    const bool written = setString(settings.object, "picture-uri", uri)
        && (!hasDarkPicture || setString(settings.object, "picture-uri-dark", uri))
        && setString(settings.object, "picture-options", option);
    // GSettings writes are asynchronous, so this waits until they have been handed over to the
    // backend.
    g_settings_sync();
    return written;
}

} // namespace platform
