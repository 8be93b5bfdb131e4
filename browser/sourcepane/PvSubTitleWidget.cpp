#include "browser/sourcepane/PvSubTitleWidget.h"

#include "browser/folders/GetSubDirThread.h"
#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "cloud/placeholders/PvCloudMgr.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/folder/ImageDirectory.h"
#include "platform/suite/DpiScale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kRowSpacing = 4;
constexpr int kRootIndent = 16;
constexpr int kLevelIndent = 8;
constexpr int kCollapsedExtra = 4;
// The first batch is short enough to look prompt; a listing that ends sooner is laid out at its
// end. Each pass lays out every row of the section, so later batches grow with the section (by
// rows) and with the last pass (by time): a long level is laid out a few times only, and the
// passes stay a small share of its listing however long it is.
constexpr int kRowBatchMs = 100;
constexpr int kRowBatchRows = 256;
constexpr int kBatchPerPassTime = 8;
constexpr int kReportsPerDrain = 64;

QString childPath(const QString &folder, const QString &name)
{
    // The file system root already ends with its separator.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isAtOrBelow(const QString &path, const QString &root)
{
    const QString cleanRoot = QDir::cleanPath(root);
    if (path == cleanRoot)
        return true;
    return path.startsWith(cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot
                                                                : cleanRoot + QLatin1Char('/'));
}
} // namespace

PvSubTitleWidget::PvSubTitleWidget(SourcePaneHost &host, PvCloudMgr &cloud,
                                   const PSettings &settings,
                                   QSharedPointer<ImageDirectory> directory,
                                   ListCommonTitleType kind, const QStringList &roots,
                                   QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_cloud(cloud)
    , m_settings(settings)
    , m_directory(std::move(directory))
    , m_roots(roots)
    , m_kind(kind)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    initView();
}

// The listing must end before the rows it reports to go away with the widget.
PvSubTitleWidget::~PvSubTitleWidget()
{
    m_thread.reset();
}

void PvSubTitleWidget::initView()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->setSpacing(dpiScaled(kRowSpacing));
    m_rowBatchTimer = new QTimer(this);
    m_rowBatchTimer->setSingleShot(true);
    connect(m_rowBatchTimer, &QTimer::timeout, this, &PvSubTitleWidget::endRowBatch);
    m_title = new PvSubLabelTitle(m_kind, this);
    connect(m_title, &PvSubLabelTitle::titleClicked, this, &PvSubTitleWidget::onTitleClicked);
    m_layout->addWidget(m_title);
    m_fullHeight = m_title->height();
    for (const QString &root : m_roots) {
        PvDirListSubLabel *row
            = newRow(root, dpiScaled(kRootIndent), !listSubFolders(root).isEmpty());
        m_layout->addWidget(row);
        m_fullHeight += row->height() + m_layout->spacing();
    }
    setFixedHeight(m_fullHeight);
}

QList<PvDirListSubLabel *> PvSubTitleWidget::rows() const
{
    QList<PvDirListSubLabel *> result;
    for (int position = 1; PvDirListSubLabel *row = rowAt(position); ++position)
        result.append(row);
    return result;
}

PvDirListSubLabel *PvSubTitleWidget::newRow(const QString &path, int indent, bool hasSubFolders)
{
    auto *row = new PvDirListSubLabel(path, indent, hasSubFolders, this);
    connect(row, &PvDirListSubLabel::clicked, this, &PvSubTitleWidget::onSubDirClicked);
    connect(row, &PvDirListSubLabel::autoUploadToCloud, this,
            &PvSubTitleWidget::onAutoUploadToCloud);
    watch(path);
    return row;
}

void PvSubTitleWidget::onTitleClicked(ListCommonTitleType kind)
{
    scrollIntoView(m_title);
    m_keepSelectedInView = false;
    if (m_selectedRow) {
        m_selectedRow->setSelected(false);
        m_selectedRow = nullptr;
    }
    emit checkedInfo(m_kind);
    if (kind != ListThePC)
        return;
    const QList<PvDirListSubLabel *> folderRows = rows();
    pauseLayout();
    if (m_title->isExpanded()) {
        for (PvDirListSubLabel *row : folderRows)
            applyVisibility(row);
    } else {
        for (auto it = folderRows.crbegin(); it != folderRows.crend(); ++it)
            (*it)->hide();
        setFixedHeight(m_title->height() + dpiScaled(kCollapsedExtra));
    }
    resumeLayout();
}

void PvSubTitleWidget::onSubDirClicked(bool)
{
    auto *row = qobject_cast<PvDirListSubLabel *>(sender());
    if (!row)
        return;
    m_keepSelectedInView = false;
    scrollIntoView(row);
    if (m_listingRunning) {
        // The row opened and lit itself on the click; while a listing runs only the selected row
        // may answer, so any other row goes back to how it was.
        if (row != m_selectedRow) {
            row->setExpanded(!row->isExpanded());
            row->setSelected(false);
            return;
        }
        m_thread->stop();
    }
    if (row != m_selectedRow) {
        clearSelection();
        select(row);
        emit subDirClicked(row->path(), row->name());
    }
    emit checkedInfo(m_kind);
    if (!row->isListed()) {
        row->setListed(true);
        startSubDirListing(row);
    } else {
        toggleChildren(row);
    }
}

void PvSubTitleWidget::startSubDirListing(PvDirListSubLabel *row)
{
    auto listing = std::make_shared<Listing>();
    listing->parent = row;
    auto thread = std::make_unique<GetSubDirThread>(m_settings, m_directory, row->path(),
                                                    positionOf(row), row->indent());
    // Runs on the listing thread.
    connect(
        thread.get(), &GetSubDirThread::subDirPath, thread.get(),
        [this, listing](const QString &path, int subFolderCount, int index, int indent) {
            QMutexLocker lock(&listing->mutex);
            listing->reports.append({ path, subFolderCount, index, indent });
            if (listing->drainPosted)
                return;
            listing->drainPosted = true;
            postDrain(listing);
        },
        Qt::DirectConnection);
    listing->generation = ++m_listingGeneration;
    // The listing ends once its last report has been placed.
    connect(thread.get(), &GetSubDirThread::subDirFinished, this, [this, listing] {
        bool reportsWaiting = false;
        {
            QMutexLocker lock(&listing->mutex);
            listing->finished = true;
            reportsWaiting = listing->drainPosted;
        }
        if (!reportsWaiting)
            endListing(*listing);
    });
    m_listingRunning = true;
    m_listingRow = row;
    m_listingRowChanged = false;
    m_thread = std::move(thread);
    m_thread->start(QThread::InheritPriority);
}

// A few reports at a time: the events each new row posts are handled before the next rows are
// made, so the queue each of them is compared against stays short.
void PvSubTitleWidget::drainReports(const std::shared_ptr<Listing> &listing)
{
    QList<Report> reports;
    bool ended = false;
    {
        QMutexLocker lock(&listing->mutex);
        reports = listing->reports.mid(0, kReportsPerDrain);
        listing->reports.erase(listing->reports.begin(), listing->reports.begin() + reports.size());
        listing->drainPosted = !listing->reports.isEmpty();
        if (listing->drainPosted)
            postDrain(listing);
        ended = !listing->drainPosted && listing->finished;
    }
    for (const Report &report : qAsConst(reports))
        onShowSubDir(*listing, report.path, report.subFolderCount, report.index, report.indent);
    if (ended)
        endListing(*listing);
}

// Only the newest listing continues a walk; an older one that was replaced ends silently.
void PvSubTitleWidget::endListing(const Listing &listing)
{
    if (listing.generation == m_listingGeneration)
        onSubDirFinished();
}

void PvSubTitleWidget::postDrain(const std::shared_ptr<Listing> &listing)
{
    QMetaObject::invokeMethod(
        this, [this, listing] { drainReports(listing); }, Qt::QueuedConnection);
}

void PvSubTitleWidget::onShowSubDir(Listing &listing, const QString &path, int hasSubFolders,
                                    int index, int indent)
{
    PvDirListSubLabel *parent = listing.parent;
    if (!parent)
        return;
    const int parentPosition = positionOf(parent, index - listing.placed - 1);
    // A row taken out of the tree is only waiting to be deleted.
    if (parentPosition < 0)
        return;
    // Rows may have been opened below the ones placed so far: then the next place is after the
    // parent's last descendant.
    int position = parentPosition + 1 + listing.placed;
    const PvDirListSubLabel *atPosition = rowAt(position);
    if (atPosition && atPosition->indent() > parent->indent())
        position = endOfDescendants(parentPosition);
    beginRowBatch();
    PvDirListSubLabel *row = newRow(path, indent, hasSubFolders > 0);
    insertRow(row, position, parent->isShown() && parent->isExpanded());
    ++listing.placed;
}

// Each row shown in a laid-out section would lay out every row again at once: while a burst of
// rows comes in, the new rows wait hidden and the layout waits; they are shown and laid out
// together once per batch.
void PvSubTitleWidget::beginRowBatch()
{
    if (m_rowBatchOpen && ++m_rowBatchSize < std::max(kRowBatchRows, m_layout->count()))
        return;
    endRowBatch();
    m_rowBatchOpen = true;
    m_rowBatchSize = 1;
    pauseLayout();
    m_rowBatchTimer->start(std::max(kRowBatchMs, kBatchPerPassTime * m_lastPassMs));
}

void PvSubTitleWidget::endRowBatch()
{
    if (!m_rowBatchOpen)
        return;
    m_rowBatchOpen = false;
    m_rowBatchTimer->stop();
    QElapsedTimer pass;
    pass.start();
    for (PvDirListSubLabel *row : qAsConst(m_rowsToShow))
        applyVisibility(row);
    m_rowsToShow.clear();
    resumeLayout();
    m_lastPassMs = int(pass.elapsed());
}

void PvSubTitleWidget::onSubDirFinished()
{
    endRowBatch();
    m_listingRunning = false;
    const QPointer<PvDirListSubLabel> listed = m_listingRow;
    m_listingRow = nullptr;
    if (listed && m_listingRowChanged)
        onDirectoryChanged(listed->path());
    m_listingRowChanged = false;
    while (!m_pendingPaths.isEmpty())
        if (expandTo(m_pendingPaths.takeFirst()))
            return;
    // A target still missing at the end of the walk is given up, so that a later listing does
    // not select it by surprise.
    if (!m_targetPath.isEmpty() && !selectTarget())
        m_targetPath.clear();
}

void PvSubTitleWidget::toggleChildren(PvDirListSubLabel *row)
{
    const int position = positionOf(row);
    if (position < 0)
        return;
    const int depth = row->indent();
    pauseLayout();
    if (!row->isExpanded()) {
        for (int i = position + 1; PvDirListSubLabel *child = rowAt(i); ++i) {
            if (child->indent() <= depth)
                break;
            if (!child->isShown())
                continue;
            child->setShown(false);
            child->hide();
            m_fullHeight -= child->height() + m_layout->spacing();
        }
    } else {
        // Below a closed row its descendants stay hidden: the marker holds that row's depth.
        int closedDepth = -1;
        for (int i = position + 1; PvDirListSubLabel *child = rowAt(i); ++i) {
            if (child->indent() <= depth)
                break;
            if (closedDepth >= 0 && child->indent() > closedDepth)
                continue;
            closedDepth = -1;
            if (!child->isShown()) {
                child->setShown(true);
                applyVisibility(child);
                m_fullHeight += child->height() + m_layout->spacing();
            }
            if (!child->isExpanded())
                closedDepth = child->indent();
        }
    }
    resumeLayout();
}

// Each row shown while the section is laid out would lay out every row again at once: many rows
// are shown or hidden with the layout paused, then laid out and repainted once.
void PvSubTitleWidget::pauseLayout()
{
    m_layout->setEnabled(false);
}

void PvSubTitleWidget::resumeLayout()
{
    // A batch of new rows keeps the layout paused until it ends itself.
    if (m_rowBatchOpen)
        return;
    m_layout->setEnabled(true);
    applyHeight();
    m_layout->activate();
    if (m_keepSelectedInView && m_selectedRow)
        scrollIntoView(m_selectedRow);
    // The window weighs each changed row against every row after it when it repaints: done now,
    // before more rows change, that stays proportional to the rows changed.
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void PvSubTitleWidget::insertRow(PvDirListSubLabel *row, int position, bool shown)
{
    // Until the next layout pass the row stands where that pass will put it, below the row
    // before it, instead of over the rows at the top.
    const QWidget *above = m_layout->itemAt(position - 1)->widget();
    row->setGeometry(above->x(), above->geometry().bottom() + 1 + m_layout->spacing(),
                     above->width(), row->height());
    m_layout->insertWidget(position, row);
    row->setShown(shown);
    if (shown)
        m_fullHeight += row->height() + m_layout->spacing();
    if (m_rowBatchOpen) {
        m_rowsToShow.append(row);
        row->hide();
    } else {
        applyVisibility(row);
        applyHeight();
    }
}

void PvSubTitleWidget::removeFolderRow(PvDirListSubLabel *row)
{
    const int position = positionOf(row);
    if (position < 0)
        return;
    const int depth = row->indent();
    QList<PvDirListSubLabel *> doomed { row };
    for (int i = position + 1; PvDirListSubLabel *descendant = rowAt(i); ++i) {
        if (descendant->indent() <= depth)
            break;
        doomed.append(descendant);
    }
    pauseLayout();
    // The row and its descendants stand together from its position on.
    for (PvDirListSubLabel *gone : qAsConst(doomed)) {
        delete m_layout->takeAt(position);
        if (gone->isShown())
            m_fullHeight -= gone->height() + m_layout->spacing();
        gone->hide();
        deleteRow(gone);
    }
    resumeLayout();
}

void PvSubTitleWidget::deleteRow(PvDirListSubLabel *row)
{
    if (m_selectedRow == row) {
        m_selectedRow = nullptr;
        m_keepSelectedInView = false;
    }
    if (m_listingRow == row)
        m_thread->stop();
    if (m_rowBatchOpen)
        m_rowsToShow.removeOne(row);
    unwatch(row->path());
    row->deleteLater();
}

void PvSubTitleWidget::clearSelection()
{
    m_title->setSelected(false);
    if (m_selectedRow)
        m_selectedRow->setSelected(false);
    m_selectedRow = nullptr;
    m_keepSelectedInView = false;
}

void PvSubTitleWidget::select(PvDirListSubLabel *row)
{
    if (m_selectedRow && m_selectedRow != row)
        m_selectedRow->setSelected(false);
    m_selectedRow = row;
    row->setSelected(true);
}

void PvSubTitleWidget::scrollIntoView(QWidget *row)
{
    QWidget *content = parentWidget();
    endRowBatch();
    if (!content || !row->isVisible())
        return;
    // Rows placed a moment ago get their geometry from the pending layout passes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect visible = content->visibleRegion().boundingRect();
    const QRect rect(row->mapTo(content, QPoint(0, 0)), row->size());
    if (visible.isEmpty() || (rect.top() >= visible.top() && rect.bottom() <= visible.bottom()))
        return;
    int delta = 0;
    if (!visible.intersects(rect))
        delta = rect.center().y() - visible.center().y();
    else if (rect.top() < visible.top())
        delta = rect.top() - visible.top();
    else
        delta = rect.bottom() - visible.bottom();
    emit updateScrollValue(delta, false);
}

void PvSubTitleWidget::goToLocation(const QString &path)
{
    const QString target = QDir::cleanPath(path);
    m_targetPath = target;
    m_pendingPaths.clear();
    const bool underRoot = std::any_of(m_roots.cbegin(), m_roots.cend(), [&](const QString &root) {
        return isAtOrBelow(target, root);
    });
    if (underRoot && !expandTo(target)) {
        QString current = target;
        for (int step = 0; step < kMaxStepsUp; ++step) {
            if (selectTarget())
                return;
            m_pendingPaths.prepend(current);
            const QString parent = QFileInfo(current).path();
            if (parent == current)
                break;
            current = parent;
            if (expandTo(current))
                return;
        }
    } else if (underRoot) {
        return;
    }
    // Nothing leads there: a later listing must not pick up an abandoned walk.
    m_targetPath.clear();
    m_pendingPaths.clear();
}

bool PvSubTitleWidget::expandTo(const QString &path)
{
    PvDirListSubLabel *row = rowsWithPath(path).value(0);
    if (!row)
        return false;
    if (!row->isListed()) {
        if (path == m_targetPath) {
            m_targetPath.clear();
            revealAndSelect(row);
            return true;
        }
        row->setListed(true);
        if (!row->isExpanded())
            row->setExpanded(true);
        startSubDirListing(row);
        return true;
    }
    if (!row->isExpanded()) {
        row->setExpanded(true);
        toggleChildren(row);
    }
    return false;
}

bool PvSubTitleWidget::selectTarget()
{
    PvDirListSubLabel *row = rowsWithPath(m_targetPath).value(0);
    if (!row)
        return false;
    m_targetPath.clear();
    revealAndSelect(row);
    emit subDirClicked(row->path(), row->name());
    return true;
}

void PvSubTitleWidget::revealAndSelect(PvDirListSubLabel *row)
{
    // The walk may have started below a closed folder: every closed ancestor is opened so that
    // the selected row can be seen.
    QList<PvDirListSubLabel *> closedAncestors;
    int depth = row->indent();
    for (int i = positionOf(row) - 1; i >= 1 && depth > dpiScaled(kRootIndent); --i) {
        PvDirListSubLabel *above = rowAt(i);
        if (above->indent() >= depth)
            continue;
        depth = above->indent();
        if (!above->isExpanded())
            closedAncestors.prepend(above);
    }
    for (PvDirListSubLabel *ancestor : qAsConst(closedAncestors)) {
        ancestor->setExpanded(true);
        toggleChildren(ancestor);
    }
    select(row);
    m_keepSelectedInView = true;
    scrollIntoView(row);
}

bool PvSubTitleWidget::selectAncestor(const QString &path)
{
    if (!m_selectedRow)
        return false;
    const int selected = positionOf(m_selectedRow);
    clearSelection();
    for (int i = selected - 1; i >= 1; --i) {
        PvDirListSubLabel *row = rowAt(i);
        if (row->path() != path)
            continue;
        select(row);
        scrollIntoView(row);
        emit subDirClicked(row->path(), row->name());
        return true;
    }
    return false;
}

void PvSubTitleWidget::onDirectoryNotice(const QString &path)
{
    if (m_settlingPaths.contains(path))
        return;
    m_settlingPaths.insert(path);
    QTimer::singleShot(kChangeSettleMs, this, [this, path] {
        m_settlingPaths.remove(path);
        onDirectoryChanged(path);
    });
}

void PvSubTitleWidget::onDirectoryChanged(const QString &path)
{
    if (!m_layout || !m_directory)
        return;
    for (PvDirListSubLabel *row : rowsWithPath(path)) {
        // An earlier row's change may have taken this one out of the tree.
        if (positionOf(row) < 0)
            continue;
        row->refreshHasSubFolders();
        if (!row->isListed())
            continue;
        if (m_listingRunning && row == m_listingRow) {
            m_listingRowChanged = true;
            continue;
        }
        syncChildren(row);
    }
}

void PvSubTitleWidget::syncChildren(PvDirListSubLabel *parent)
{
    const QStringList names = m_directory->sortedSubFolders(parent->path());
    QSet<QString> currentPaths;
    for (const QString &name : names)
        currentPaths.insert(childPath(parent->path(), name));
    const int childIndent = parent->indent() + dpiScaled(kLevelIndent);
    QList<PvDirListSubLabel *> children;
    const int position = positionOf(parent);
    for (int i = position + 1; PvDirListSubLabel *row = rowAt(i); ++i) {
        if (row->indent() <= parent->indent())
            break;
        if (row->indent() == childIndent)
            children.append(row);
    }
    QSet<QString> childPaths;
    for (PvDirListSubLabel *child : qAsConst(children)) {
        if (currentPaths.contains(child->path()) && QFileInfo(child->path()).isDir())
            childPaths.insert(child->path());
        else
            removeFolderRow(child);
    }
    addSubFolderRows(parent, names, childPaths);
}

void PvSubTitleWidget::addSubFolderRows(PvDirListSubLabel *parent, const QStringList &names,
                                        const QSet<QString> &childPaths)
{
    // Like the listing, a very large folder gains no rows for leaves without pictures.
    const bool onlyUsefulLeaves = names.size() > m_settings.maxList();
    QHash<QString, int> order;
    for (int i = 0; i < names.size(); ++i)
        order.insert(names.at(i), i);
    const int childIndent = parent->indent() + dpiScaled(kLevelIndent);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = childPath(parent->path(), names.at(i));
        if (childPaths.contains(path))
            continue;
        const bool hasSubFolders = !listSubFolders(path).isEmpty();
        if (onlyUsefulLeaves && !hasSubFolders
            && m_directory->listPictureFilesFiltered(path).isEmpty())
            continue;
        // The new row goes before the first sibling that comes after it in the folder order,
        // or after the parent's last descendant.
        const int parentPosition = positionOf(parent);
        int place = parentPosition + 1;
        for (; PvDirListSubLabel *row = rowAt(place); ++place) {
            if (row->indent() <= parent->indent())
                break;
            if (row->indent() == childIndent
                && order.value(QFileInfo(row->path()).fileName(), -1) > i)
                break;
        }
        beginRowBatch();
        insertRow(newRow(path, childIndent, hasSubFolders), place,
                  parent->isShown() && parent->isExpanded());
    }
    endRowBatch();
}

void PvSubTitleWidget::onUserScrolled()
{
    m_keepSelectedInView = false;
}

void PvSubTitleWidget::onAutoUploadToCloud(const QString &path, bool enable)
{
    setAutoBackup(path, enable);
}

void PvSubTitleWidget::setAutoBackup(const QString &path, bool enable)
{
    if (!m_host.ensureCloudAgreement())
        return;
    if (m_cloud.setAutoBackupFolder(path, enable) == 0)
        m_host.updateBackupState(path, enable);
    else
        m_host.showTimedTip(tr("unSupport to cloud"));
}

PvDirListSubLabel *PvSubTitleWidget::rowAt(int position) const
{
    if (position < 1)
        return nullptr;
    QLayoutItem *item = m_layout->itemAt(position);
    return item ? static_cast<PvDirListSubLabel *>(item->widget()) : nullptr;
}

int PvSubTitleWidget::positionOf(const PvDirListSubLabel *row, int hint) const
{
    if (hint >= 1 && rowAt(hint) == row)
        return hint;
    return m_layout->indexOf(const_cast<PvDirListSubLabel *>(row));
}

int PvSubTitleWidget::endOfDescendants(int position) const
{
    const int depth = rowAt(position)->indent();
    int end = position + 1;
    while (const PvDirListSubLabel *row = rowAt(end)) {
        if (row->indent() <= depth)
            break;
        ++end;
    }
    return end;
}

QList<PvDirListSubLabel *> PvSubTitleWidget::rowsWithPath(const QString &path) const
{
    QList<PvDirListSubLabel *> found;
    for (int position = 1; PvDirListSubLabel *row = rowAt(position); ++position)
        if (row->path() == path)
            found.append(row);
    return found;
}

void PvSubTitleWidget::applyVisibility(PvDirListSubLabel *row)
{
    row->setVisible(row->isShown() && m_title->isExpanded());
}

void PvSubTitleWidget::applyHeight()
{
    if (m_title->isExpanded() && !m_rowBatchOpen)
        setFixedHeight(m_fullHeight);
}

void PvSubTitleWidget::watch(const QString &path)
{
    if (!m_folderWatcher) {
        m_folderWatcher = new QFileSystemWatcher(this);
        connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
                &PvSubTitleWidget::onDirectoryNotice);
    }
    if (m_watchCounts[path]++ == 0)
        m_folderWatcher->addPath(path);
}

void PvSubTitleWidget::unwatch(const QString &path)
{
    auto it = m_watchCounts.find(path);
    if (it == m_watchCounts.end() || --it.value() > 0)
        return;
    m_watchCounts.erase(it);
    m_folderWatcher->removePath(path);
}

void PvSubTitleWidget::onManageSpace()
{
    m_cloud.openCloudSpace();
}
