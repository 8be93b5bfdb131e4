#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class GetSubDirThread;
class ImageDirectory;
class PSettings;
class PvCloudMgr;
class PvDirListSubLabel;
class PvSubLabelTitle;
class QFileSystemWatcher;
class QTimer;
class QVBoxLayout;
class SourcePaneHost;

// The "The PC" section of the source pane: its title followed by the folder tree of the
// computer, drawn as one flat column of rows (each row directly followed by its descendants,
// depth given by the row's indent). A row's sub-folders are listed on a GetSubDirThread the
// first time it is opened; a folder watcher keeps listed levels in step with the disk; the
// section can walk down to any folder under its roots and select it; and it switches the
// automatic cloud backup of folders.
class PvSubTitleWidget : public QWidget
{
    Q_OBJECT

public:
    // How long a burst of change notices for one folder is gathered before the folder is
    // compared with its rows once.
    static constexpr int kChangeSettleMs = 50;
    // The walk up from a folder towards a row that exists gives up after this many levels.
    static constexpr int kMaxStepsUp = 30;

    PvSubTitleWidget(SourcePaneHost &host, PvCloudMgr &cloud, const PSettings &settings,
                     QSharedPointer<ImageDirectory> directory, ListCommonTitleType kind,
                     const QStringList &roots, QWidget *parent);
    ~PvSubTitleWidget() override;

    PvSubLabelTitle *title() const { return m_title; }
    // The folder rows in tree order, shown or not.
    QList<PvDirListSubLabel *> rows() const;
    PvDirListSubLabel *selectedRow() const { return m_selectedRow; }
    // True from the start of a listing until its last report has been placed.
    bool isListing() const { return m_listingRunning; }

    void clearSelection();
    void scrollIntoView(QWidget *row);
    // Opens the tree level by level down to path and selects its row; a path under none of the
    // roots selects nothing.
    void goToLocation(const QString &path);
    // Selects the first row above the selected one whose path is path.
    bool selectAncestor(const QString &path);

signals:
    void subDirClicked(const QString &path, const QString &name);
    void checkedInfo(ListCommonTitleType kind);
    void updateScrollValue(int delta, bool);

public slots:
    void onTitleClicked(ListCommonTitleType kind);
    void onSubDirClicked(bool);
    void onDirectoryChanged(const QString &path);
    void onAutoUploadToCloud(const QString &path, bool enable);
    // Opens the cloud client's cloud-space page; nothing in the program connects it yet.
    void onManageSpace();
    // The user moved the pane: from now on the view stays where the user put it.
    void onUserScrolled();

private:
    // One sub-folder as the listing thread reported it.
    struct Report
    {
        QString path;
        int subFolderCount;
        int index;
        int indent;
    };
    // One listing of one row's sub-folders; its reports are placed below that row even when a
    // newer listing has started since. Reports wait here, guarded by the mutex, and reach the
    // GUI thread through queued drains of a few each: one queued event per sub-folder would make
    // every event the window posts meanwhile search a queue as long as the level.
    struct Listing
    {
        QPointer<PvDirListSubLabel> parent;
        int placed = 0;
        QMutex mutex;
        QList<Report> reports;
        bool drainPosted = false;
        bool finished = false;
        int generation = 0;
    };

    void initView();
    PvDirListSubLabel *newRow(const QString &path, int indent, bool hasSubFolders);
    void startSubDirListing(PvDirListSubLabel *row);
    void drainReports(const std::shared_ptr<Listing> &listing);
    void postDrain(const std::shared_ptr<Listing> &listing);
    void endListing(const Listing &listing);
    void onShowSubDir(Listing &listing, const QString &path, int hasSubFolders, int index,
                      int indent);
    void onSubDirFinished();
    void beginRowBatch();
    void endRowBatch();
    void pauseLayout();
    void resumeLayout();
    void toggleChildren(PvDirListSubLabel *row);
    void syncChildren(PvDirListSubLabel *parent);
    void addSubFolderRows(PvDirListSubLabel *parent, const QStringList &names,
                          const QSet<QString> &childPaths);
    void insertRow(PvDirListSubLabel *row, int position, bool shown);
    void removeFolderRow(PvDirListSubLabel *row);
    void deleteRow(PvDirListSubLabel *row);
    bool expandTo(const QString &path);
    bool selectTarget();
    void revealAndSelect(PvDirListSubLabel *row);
    void select(PvDirListSubLabel *row);
    void setAutoBackup(const QString &path, bool enable);
    void onDirectoryNotice(const QString &path);

    PvDirListSubLabel *rowAt(int position) const;
    int positionOf(const PvDirListSubLabel *row, int hint = -1) const;
    // The position after the row's last descendant.
    int endOfDescendants(int position) const;
    QList<PvDirListSubLabel *> rowsWithPath(const QString &path) const;
    void applyVisibility(PvDirListSubLabel *row);
    void applyHeight();
    void watch(const QString &path);
    void unwatch(const QString &path);

    SourcePaneHost &m_host;
    PvCloudMgr &m_cloud;
    const PSettings &m_settings;
    const QSharedPointer<ImageDirectory> m_directory;
    std::unique_ptr<GetSubDirThread> m_thread;
    QVBoxLayout *m_layout = nullptr;
    PvSubLabelTitle *m_title = nullptr;
    const QStringList m_roots;
    int m_fullHeight = 0;
    const ListCommonTitleType m_kind;
    PvDirListSubLabel *m_selectedRow = nullptr;
    // A walk selects its row as soon as the row exists, while other listings and the watcher may
    // still add or remove rows above it: the row is kept in view until the user scrolls or picks
    // something else.
    bool m_keepSelectedInView = false;
    QString m_targetPath;
    QStringList m_pendingPaths;
    QFileSystemWatcher *m_folderWatcher = nullptr;
    // Two rows may stand for one folder (a user folder as a root and again under "/"): the
    // folder stays watched while any of them lives.
    QHash<QString, int> m_watchCounts;
    QSet<QString> m_settlingPaths;
    // A change to the folder being listed waits for the listing to end, so that the watcher and
    // the listing never both add a row for one sub-folder.
    bool m_listingRunning = false;
    int m_listingGeneration = 0;
    QPointer<PvDirListSubLabel> m_listingRow;
    bool m_listingRowChanged = false;
    bool m_rowBatchOpen = false;
    int m_rowBatchSize = 0;
    QTimer *m_rowBatchTimer = nullptr;
    // How long the last batch took to be shown, laid out and repainted.
    int m_lastPassMs = 0;
    // New rows wait hidden until their batch is laid out.
    QList<PvDirListSubLabel *> m_rowsToShow;
};
