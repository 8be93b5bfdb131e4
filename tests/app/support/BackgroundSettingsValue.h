#pragma once

// GIO's headers use "signals" as an identifier, which Qt defines as a keyword: they come first,
// and so does this header in a test.
// clang-format off
#include <gio/gio.h>
// clang-format on

#include <QString>

// A key of the desktop's background settings as the desktop reads it.
inline QString backgroundValue(const char *key)
{
    GSettings *settings = g_settings_new("org.gnome.desktop.background");
    gchar *value = g_settings_get_string(settings, key);
    const QString text = QString::fromUtf8(value);
    g_free(value);
    g_object_unref(settings);
    return text;
}
