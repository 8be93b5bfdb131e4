#pragma once

#include "browser/grid/FolderRescan.h"
#include "browser/grid/GridServices.h"
#include "browser/pictures/PictureEntry.h"
#include "cloud/http/HttpResultIf.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class AllPicturesSearch;
class ImageDirectory;
class PvFilesWidgetThread;

// The pictures one grid shows, in display order, and the listing that fills them: the listing
// thread of a folder or of the cloud pages, the search of all pictures, the backup and type filters
// of all pictures, and the end of a listing. Batches and ends of an older listing are dropped by
// their key. The grid makes cells for what arrives; the list holds no widget. GUI thread only; the
// thread and the filter services answer through queued signals.
class PictureList : public QObject
{
    Q_OBJECT

public:
    // picker: the add-cloud-pictures picker, which counts as all cloud pictures and filters
    // nothing.
    PictureList(const GridServices &services, bool picker);
    ~PictureList() override;

    // Forgets the entries and every trace of the last listing but its key.
    void reset();
    // A folder, a picture in it (to select once it is listed), or empty for all pictures.
    void setFolder(const QString &path);
    void setCloudAlbum(qint64 albumId);
    // Lists the folder set before, or all pictures.
    void startListing(bool allPictures);
    void startCloudListing(qint64 albumId);
    // The running listing sends nothing more and goes once its thread has ended.
    void stop();
    // How long a cloud listing waits before asking a space that was not ready again.
    void setCloudRetryInterval(int ms) { m_cloudRetryIntervalMs = ms; }

    void takeFiles(const QStringList &paths, const QString &folder);
    void takeCloudPage(const HttpResultIfPtr &result, int kind);
    void takeEnd(const QString &key);

    QList<PictureEntry> &entries() { return m_entries; }
    const QList<PictureEntry> &entries() const { return m_entries; }
    int indexOf(const QString &path) const;
    // The folder listed (native separators), the album id or "0" for cloud lists, empty for
    // all pictures.
    QString key() const { return m_key; }
    QString fileToSelect() const { return m_fileToSelect; }
    void clearFileToSelect() { m_fileToSelect.clear(); }
    bool isFinished() const { return m_finished; }
    // The source kind as the listing counts it: 2 for the picker, else the source pane's.
    int currentKind() const;
    // A cloud album in the browsing grid, whose first slot is the add-picture cell.
    bool isAlbumWithAddCell() const;
    // An entry's grid position, one further in an album with its add-picture cell first.
    int slotOfEntry(int entry) const { return isAlbumWithAddCell() ? entry + 1 : entry; }
    int entryOfSlot(int slot) const { return isAlbumWithAddCell() ? slot - 1 : slot; }

signals:
    // Entries from first to the end arrived.
    void appended(int first);
    // The listing ended, with every filter answer in.
    void ended();
    // A cloud page failed.
    void failed();
    // Pictures that came into the folder after its listing ended were put in their places.
    void inserted();

public slots:
    void onImageClassified(const QString &key, const QStringList &paths, const QList<int> &codes);
    void onFileUploadedChecked(const QString &key, const QString &userId, const QStringList &paths,
                               const QList<bool> &uploaded);

private:
    void start(PvFilesWidgetThread *thread);
    void connectListing(PvFilesWidgetThread *thread);
    void append(const QStringList &paths);
    void appendPage(const QList<PictureEntry> &page);
    bool isFilterOn() const;
    bool isFilteringAllPictures() const;
    void filterCandidates(const QStringList &paths);
    void endWhenFiltersAnswered();
    void finish();
    bool isCurrentUser(const QString &userId) const;
    void takeRescan(const QString &folder, const QStringList &paths);

    const GridServices m_services;
    const bool m_picker;
    QSharedPointer<ImageDirectory> m_directory;
    bool m_directoryReady = false;
    FolderRescan m_rescan;
    bool m_folderListing = false;
    QPointer<PvFilesWidgetThread> m_thread;
    AllPicturesSearch *const m_allPictures;
    QList<PictureEntry> m_entries;
    QString m_key;
    QString m_fileToSelect;
    bool m_finished = false;
    QSet<QString> m_pendingFilterRequests;
    // The listing ended while filter answers were still out.
    bool m_endAwaitsFilters = false;
    int m_cloudRetryIntervalMs = 2000;
};
