// GIO's headers use "signals" as an identifier, which Qt defines as a keyword: they come first.
#include "DefaultApplication.h"

#include <cstdio>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

// GIO looks the entry up by its id, so it must already be installed where GIO searches; otherwise
// no type is touched.
bool setDefaultApplication(const QString &desktopId, const QStringList &types)
{
    GDesktopAppInfo *info = g_desktop_app_info_new(desktopId.toUtf8().constData());
    if (!info) {
        std::fprintf(stderr, "zoamisc: %s is not installed\n", qPrintable(desktopId));
        return false;
    }
    // One failed type does not stop the rest: it is reported and turns the result false, while the
    // types already set stay set.
    bool written = true;
    for (const QString &type : types) {
        GError *error = nullptr;
        if (!g_app_info_set_as_default_for_type(G_APP_INFO(info), type.toUtf8().constData(),
                                                &error)) {
            std::fprintf(stderr, "zoamisc: %s: %s\n", qPrintable(type),
                         error ? error->message : "not written");
            g_clear_error(&error);
            written = false;
        }
    }
    g_object_unref(info);
    return written;
}
