#pragma once

#include "foundation/folders/WildcardNameFilter.h"
#include "image/folder/FolderOrderProvider.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class ImageFormats;
class ListFolderThread;
class QFileSystemWatcher;

// The model of one picture folder: its path, its picture file names in the order the user sees
// them, refreshed by a background lister (ListFolderThread) and watched for changes.
//
// The model lives on the thread that made it (the GUI thread for every holder); init, the slots,
// sortFileList and setWatching run there. listPictureFilesFiltered and sortedSubFolders may be
// called from other threads once init started the lister. The destructor stops the lister and
// returns only after its pass has ended.
class ImageDirectory : public QObject
{
    Q_OBJECT

public:
    using OrderProviderFactory = std::function<std::unique_ptr<FolderOrderProvider>()>;

    // The name filters come from the registry; the factory makes the order of each new lister
    // (the file manager's order when none is given).
    explicit ImageDirectory(const ImageFormats &formats,
                            OrderProviderFactory orderProviderFactory = {});
    ~ImageDirectory() override;

    bool init(const QString &path, bool listInBackground, bool watch);
    void setWatching(bool on);

    // Empty texts before init.
    QString absolutePath() const;
    QString absoluteFilePath(const QString &name) const;

    QStringList files() const;
    bool hasFileWithSuffix(const QString &suffix) const;

    // Need an init with background listing; empty without one.
    QStringList listPictureFilesFiltered(const QString &folder) const;
    QStringList sortedSubFolders(const QString &folder) const;

    void sortFileList();

signals:
    void directoryRefreshed();
    void filesRefreshed();

protected slots:
    void onDirectoryChanged(const QString &path);
    void onFolderFilesUpdated();

private:
    void startWorker(const QString &path);
    void stopWorker();
    void watch(const QString &path);

    const QStringList m_nameFilters;
    const WildcardNameFilter m_nameFilter;
    const OrderProviderFactory m_orderProviderFactory;
    std::unique_ptr<QDir> m_folder;
    QFileSystemWatcher *m_watcher = nullptr;
    bool m_watching = false;
    QStringList m_files;
    std::unique_ptr<ListFolderThread> m_worker;
};
