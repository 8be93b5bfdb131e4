// GIO's headers use "signals" as an identifier, which Qt defines as a keyword: they come first.
#include "platform/shell/GioOpenWithApps.h"

#include "platform/shell/SeamSlot.h"

#include <gio/gio.h>

namespace platform {

namespace {

QString utf8Text(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString iconText(GIcon *icon)
{
    if (!icon)
        return QString();
    if (G_IS_FILE_ICON(icon)) {
        char *path = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon)));
        const QString text = utf8Text(path);
        g_free(path);
        return text;
    }
    if (G_IS_THEMED_ICON(icon)) {
        const gchar *const *names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names && names[0] ? utf8Text(names[0]) : QString();
    }
    return QString();
}

OpenWithApp describe(GAppInfo *info)
{
    OpenWithApp app;
    app.id = utf8Text(g_app_info_get_id(info));
    app.executable = utf8Text(g_app_info_get_executable(info));
    app.displayName = utf8Text(g_app_info_get_display_name(info));
    app.icon = iconText(g_app_info_get_icon(info));
    return app;
}

} // namespace

QList<OpenWithApp> GioOpenWithApps::appsForMimeType(const QString &mimeType)
{
    QList<OpenWithApp> apps;
    if (mimeType.isEmpty())
        return apps;
    const QByteArray type = mimeType.toUtf8();
    // GIO lists a type's applications in no particular order; the one the user made the default
    // leads, as it does in the file manager's own open-with menu.
    GAppInfo *preferred = g_app_info_get_default_for_type(type.constData(), FALSE);
    if (preferred)
        apps.append(describe(preferred));
    GList *infos = g_app_info_get_all_for_type(type.constData());
    for (GList *item = infos; item; item = item->next) {
        GAppInfo *info = G_APP_INFO(item->data);
        if (!preferred || !g_app_info_equal(info, preferred))
            apps.append(describe(info));
    }
    g_list_free_full(infos, g_object_unref);
    if (preferred)
        g_object_unref(preferred);
    return apps;
}

OpenWithApps &OpenWithApps::current()
{
    return SeamSlot<OpenWithApps, GioOpenWithApps>::current();
}

void OpenWithApps::setCurrent(OpenWithApps *fake)
{
    SeamSlot<OpenWithApps, GioOpenWithApps>::setCurrent(fake);
}

} // namespace platform
