// The app list and a plug-in's manifest as the plug-in store hands them over: the same bytes read
// as the app-list document and as a "manifest.json".

#include "app/plugins/PhotoAppList.h"
#include "platform/suite/KPluginManifest.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    PhotoAppList list;
    list.parse(
        bytes, [](const QString &) { return QStringLiteral("1.0"); }, false);
    PhotoAppInfo info;
    list.getAppInfo(QStringLiteral("Crop"), &info);
    KPluginManifest manifest;
    if (KPluginManifest::parse(bytes, &manifest)) {
        manifest.toJson();
        manifest.dependencyNames();
    }
    return 0;
}
