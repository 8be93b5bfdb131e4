#pragma once

#include "foundation/folders/PvFolderListTool.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "image/formats/ImageFormats.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

// What the benchmarks of listing a level of many sub-folders share: the generated folders, the
// settings at their defaults, and the floor of any listing of a level.
namespace subfolderbench {

// One generated folder per size under /tmp, made on first use and removed at exit: numbered
// sub-folders, one picture in each.
inline QString folderOf(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/bench-subfolders-XXXXXX"));
        for (int n = 0; n < count; ++n) {
            const QString child = dir->filePath(QStringLiteral("folder %1").arg(n));
            QDir().mkdir(child);
            QFile(child + QStringLiteral("/IMG_0001.jpg")).open(QIODevice::WriteOnly);
        }
    }
    return dir->path();
}

// Every setting at its default ("maxlist" 200), whatever the machine's settings say.
class DefaultSettings : public platform::SettingsStore
{
public:
    QVariant value(platform::SettingsScope, const QString &,
                   const QVariant &defaultValue) const override
    {
        return defaultValue;
    }
    bool contains(platform::SettingsScope, const QString &) const override { return false; }
    bool groupExists(platform::SettingsScope, const QString &) const override { return false; }
    QStringList childKeys(platform::SettingsScope, const QString &) const override { return {}; }
    void setValue(platform::SettingsScope, const QString &, const QVariant &) override { }
    void setValues(platform::SettingsScope, const QList<QPair<QString, QVariant>> &) override { }
    void remove(platform::SettingsScope, const QString &) override { }
};

// The settings and picture directory a listing of sub-folders reads.
struct ListingWorld
{
    ImageFormats formats;
    DefaultSettings store;
    PSettings settings { store };
    QSharedPointer<ImageDirectory> directory { new ImageDirectory(formats) };
    ListingWorld() { directory->init(QDir::tempPath(), true, false); }
};

// The floor of any listing of a level: the sub-folders listed and natural-sorted once.
inline void listAndSortOnce(benchmark::State &state)
{
    const QString folder = folderOf(int(state.range(0)));
    for (auto _ : state) {
        QStringList names = fileNamesOf(listSubFolders(folder));
        PvFolderListTool::sortNatural(names, 0);
        benchmark::DoNotOptimize(names.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace subfolderbench
