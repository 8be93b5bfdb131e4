/*
 * Links a widget's handle to the running application's set, looking the application up anew at
 * each call.
 */
#include "skin/application/SkinWidgetHandle.h"

#include "skin/application/KSApplication.h"

namespace {
// Null both when no application object exists and when it is of another type, so callers must
// check.
skin::KSApplication *skinApplication()
{
    return qobject_cast<skin::KSApplication *>(QCoreApplication::instance());
}
} // namespace

void registerSkinWidget(SkinWidgetHandle &handle, QWidget *w)
{
    handle.widget = w;
    if (skin::KSApplication *app = skinApplication())
        app->addSkinWidget(w);
}

void unregisterSkinWidget(SkinWidgetHandle &handle)
{
    skin::KSApplication *app = skinApplication();
    if (handle.widget && app)
        app->removeSkinWidget(handle.widget);
}

void clearSkinWidgetHandle(SkinWidgetHandle &handle)
{
    handle.widget = nullptr;
}
