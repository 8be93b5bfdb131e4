/*
 * Shows the file buttons at the head of a picture menu and runs copy, cut, paste, save as and
 * delete. Clicks and keyboard shortcuts meet in doAction, which runs the action and then reports
 * it. Paste, delete and saving several pictures work on a thread: m_worker is the current one,
 * while m_liveWorkers also holds detached ones that may still be ending. A new job first detaches
 * the current worker through stopWorker. When an attached worker ends, onThreadFinished hides the
 * tip, tells of failed files and asks for a reload if the shown page was concerned.
 */
#include "actions/menus/PvMultiTopMenuWidget.h"

#include "actions/menus/FileClipboard.h"
#include "actions/menus/FolderChooser.h"
#include "actions/menus/TopMenuHost.h"
#include "actions/seams/TopMenuCloud.h"
#include "actions/workers/PvMultiDeletePicThread.h"
#include "actions/workers/PvMultiPastePicThread.h"
#include "actions/workers/PvSaveImageThread.h"
#include "foundation/core/PhotoLog.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/CommandPushButton.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 16;
constexpr int kIconMode = 9;
// How long closing waits for the workers to reach their next stop check.
constexpr int kWorkerJoinMs = 5000;

QString eventLabel(int id)
{
    switch (id) {
    case PvMultiTopMenuWidget::CopyAction:
        return QStringLiteral("copy");
    case PvMultiTopMenuWidget::PasteAction:
        return QStringLiteral("paste");
    case PvMultiTopMenuWidget::CutAction:
        return QStringLiteral("cut");
    case PvMultiTopMenuWidget::SaveAsAction:
        return QStringLiteral("saveas");
    case PvMultiTopMenuWidget::DeleteAction:
        return QStringLiteral("delete");
    default:
        return QString();
    }
}

} // namespace

PvMultiTopMenuWidget::PvMultiTopMenuWidget(const TopMenuServices &services, bool cloud,
                                           QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_lastSaveFolder(services.folders.desktopFolder())
    , m_cloud(cloud)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMinimumSize(dpiScaled(260), dpiScaled(64));
    QFont barFont = font();
    barFont.setPixelSize(dpiScaled(13));
    setFont(barFont);
    m_deleteButton
        = makeButton(DeleteAction, "delete_item", tr("Delete"), "PvMultiTopMenuWidget_DeleteBtn");
    m_deleteButton->setMouseTracking(true);
    // In the cloud bar the four other buttons stay null; button() answers null for them and
    // updatePasteButton returns at once.
    if (m_cloud)
        layOutCloud();
    else
        layOutLocal();
}

PvMultiTopMenuWidget::~PvMultiTopMenuWidget()
{
    // Detaching comes first, so the current worker's end no longer calls into this bar; the wait
    // then covers it and those detached earlier.
    stopWorker();
    joinWorkers();
}

// The services a worker uses may go with this bar, so each one is stopped and waited for; one
// stuck in the file system does not hold the program's end for ever.
void PvMultiTopMenuWidget::joinWorkers()
{
    // One deadline serves the whole list: if the first worker takes 3000 ms, the others share the
    // remaining 2000.
    QDeadlineTimer deadline(kWorkerJoinMs);
    for (const QPointer<PvMenuThread> &worker : qAsConst(m_liveWorkers)) {
        // Finished workers delete themselves, which leaves null pointers in the list.
        if (!worker)
            continue;
        worker->stop();
        // The workers are created without a parent, so one that outlasts the deadline is not
        // destroyed along with the bar.
        if (!worker->wait(deadline))
            photoLog(1, "PvMultiTopMenuWidget::joinWorkers", "photo",
                     "worker still running at close[folder:%s]", worker->folder());
    }
}

CommandPushButton *PvMultiTopMenuWidget::makeButton(int id, const char *icon, const QString &text,
                                                    const char *spyName)
{
    auto *button = new CommandPushButton(icon, QSize(dpiScaled(kIconSize), dpiScaled(kIconSize)),
                                         text, nullptr, kIconMode, QKeySequence(), this);
    button->setContentsMargins(dpiScaled(8), 0, dpiScaled(8), 0);
    button->setStyleMetrics(dpiScaled(6), dpiScaled(6));
    button->setSkinOption("ZqMenuIcon");
    button->setIconSpacing(dpiScaled(4));
    // All buttons share one slot, which reads this property to learn the action.
    button->setProperty("pluginId", id);
    button->setIconAlignLeft(true);
    button->setProperty("qtspyName", QString::fromLatin1(spyName));
    connect(button, &QPushButton::clicked, this, &PvMultiTopMenuWidget::onTriggered);
    return button;
}

void PvMultiTopMenuWidget::layOutCloud()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_deleteButton->setFixedHeight(dpiScaled(32));
    m_deleteButton->setIconSpacing(dpiScaled(6));
    layout->addWidget(m_deleteButton);
    // Replaces the minimum height of 64 set in the constructor, which would leave a gap under the
    // single button.
    setFixedHeight(dpiScaled(36));
}

void PvMultiTopMenuWidget::layOutLocal()
{
    m_copyButton = makeButton(CopyAction, "copyImage", tr("Copy"), "PvMultiTopMenuWidget_CopyBtn");
    m_cutButton = makeButton(CutAction, "lumigrid/cut", tr("cut"), "PvMultiTopMenuWidget_CutBtn");
    m_pasteButton
        = makeButton(PasteAction, "lumigrid/paste", tr("paste"), "PvMultiTopMenuWidget_PasteBtn");
    m_saveAsButton
        = makeButton(SaveAsAction, "saveAs", tr("Save as"), "PvMultiTopMenuWidget_SaveAsBtn");
    const QList<CommandPushButton *> buttons
        = { m_copyButton, m_cutButton, m_pasteButton, m_saveAsButton, m_deleteButton };
    // The widest label sets the width for all five buttons, so the two rows line up. Unscaled,
    // margins, icon and gap take 8 + 16 + 4 + 8 = 36: a text of 50 needs 86, while one up to 40
    // stays at the floor of 76. The parts have to match the metrics set in makeButton.
    int minimumWidth = dpiScaled(76);
    for (CommandPushButton *button : buttons)
        minimumWidth = qMax(minimumWidth,
                            fontMetrics().horizontalAdvance(button->text()) + dpiScaled(8)
                                + dpiScaled(16) + dpiScaled(4) + dpiScaled(8));
    for (CommandPushButton *button : buttons)
        button->setMinimumSize(minimumWidth, dpiScaled(28));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_copyButton, 0, 0, Qt::AlignLeft);
    grid->addWidget(m_cutButton, 0, 1, Qt::AlignCenter);
    grid->addWidget(m_pasteButton, 0, 2, Qt::AlignRight);
    grid->addWidget(m_saveAsButton, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_deleteButton, 1, 1, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft);
    layout->addLayout(grid);
}

CommandPushButton *PvMultiTopMenuWidget::button(int id) const
{
    switch (id) {
    case CopyAction:
        return m_copyButton;
    case PasteAction:
        return m_pasteButton;
    case CutAction:
        return m_cutButton;
    case SaveAsAction:
        return m_saveAsButton;
    case DeleteAction:
        return m_deleteButton;
    default:
        return nullptr;
    }
}

void PvMultiTopMenuWidget::showEvent(QShowEvent *event)
{
    updatePasteButton();
    // An id above 0 means an open album; in the cloud bar the button then takes pictures out of
    // that album, see deleteInAlbum.
    m_deleteButton->setText(m_services.host.currentAlbumId() > 0 ? tr("Remove") : tr("Delete"));
    m_services.host.reportRightClick(QStringLiteral("show"), m_services.host.sourceName(QString()),
                                     QString());
    QWidget::showEvent(event);
}

void PvMultiTopMenuWidget::updatePasteButton()
{
    if (!m_pasteButton)
        return;
    const QString folder = m_services.host.currentFolder();
    // Paste needs an existing folder to paste into and files on the clipboard; otherwise the
    // button is greyed but keeps its place.
    m_pasteButton->setEnabled(!folder.isEmpty() && QFileInfo::exists(folder)
                              && m_services.clipboard.hasFiles());
    m_pasteButton->setVisible(true);
}

void PvMultiTopMenuWidget::doAction(int id, const QString &from)
{
    // Shortcuts can bring any id to a cloud bar, which has just the delete button.
    if (m_cloud && id != DeleteAction)
        return;
    switch (id) {
    case CopyAction:
    case CutAction:
        // Read again for each action, since m_files may still hold the selection of an earlier
        // one.
        refreshSelection();
        setClipboardFiles(id == CopyAction);
        break;
    case PasteAction:
        paste();
        break;
    case SaveAsAction:
        // Returns before the report below, so save as with nothing selected does not count as a
        // click.
        if (m_services.host.selectedFiles().isEmpty())
            return;
        saveAs();
        break;
    case DeleteAction:
        deleteSelected();
        break;
    default:
        return;
    }
    m_services.host.reportRightClick(from, m_services.host.sourceName(QString()), eventLabel(id));
}

void PvMultiTopMenuWidget::refreshSelection()
{
    m_files = m_cloud ? QStringList() : m_services.host.selectedFiles();
}

void PvMultiTopMenuWidget::setClipboardFiles(bool copy)
{
    m_services.clipboard.setFiles(m_files, copy);
}

// The menu's onPasteClicked calls this directly, past doAction and its report, hence the separate
// cloud test.
void PvMultiTopMenuWidget::paste()
{
    if (m_cloud)
        return;
    const ClipboardFiles clipboard = m_services.clipboard.files();
    const QString folder = m_services.host.currentFolder();
    // Tested before stopWorker, so a paste with nothing to do leaves a running job alone.
    if (clipboard.files.isEmpty() || folder.isEmpty())
        return;
    // stopWorker hides the waiting tip of the job it detaches, so the new tip has to come after
    // it.
    stopWorker();
    showProgressTip(true);
    startWorker(new PvMultiPastePicThread(clipboard, folder));
}

void PvMultiTopMenuWidget::saveAs()
{
    if (m_cloud)
        return;
    // A single picture goes to the host's own save as; from two on, the user picks one folder for
    // them all.
    if (m_services.host.selectedFiles().size() < 2) {
        m_services.host.triggerSaveAs(true);
        return;
    }
    const QString folder = m_services.folders.existingDirectory(m_services.host.mainWindow(),
                                                                tr("Save as"), m_lastSaveFolder);
    if (folder.isEmpty())
        return;
    // The next dialog starts here; the first one starts at the desktop folder.
    m_lastSaveFolder = folder;
    // Read after the dialog has closed, so the job takes the selection as it stands then. Saving
    // puts up no waiting tip.
    refreshSelection();
    stopWorker();
    startWorker(new PvSaveImageThread(m_files, folder));
}

void PvMultiTopMenuWidget::deleteSelected()
{
    TopMenuHost &host = m_services.host;
    QList<qint64> ids;
    QString folder;
    int count = 0;
    if (m_cloud) {
        ids = host.selectedCloudFileIds();
        const qint64 album = host.currentAlbumId();
        // An open album takes another path, without a worker; an id of 0 or below goes on to the
        // deletion below.
        if (album > 0) {
            deleteInAlbum(album, ids);
            return;
        }
        count = ids.size();
        // For cloud pictures the album id stands in for the folder, for example "0";
        // onThreadFinished compares it with the album shown at the end.
        folder = QString::number(album);
    } else {
        refreshSelection();
        count = m_files.size();
        folder = host.currentFolder();
    }
    // An empty selection ends without a question, and a refused question leaves a running job
    // untouched, as stopWorker comes later.
    if (count == 0 || !host.confirmDelete(count, m_cloud))
        return;
    stopWorker();
    showProgressTip(false);
    // Just one of the two lists is filled: m_files for local pictures, ids for cloud ones.
    startWorker(new PvMultiDeletePicThread(m_files, folder, m_cloud, ids, m_services.trash,
                                           m_services.cloud));
}

// Inside an open album the pictures leave the album; with none selected the album itself goes.
void PvMultiTopMenuWidget::deleteInAlbum(qint64 albumId, const QList<qint64> &ids)
{
    if (ids.isEmpty()) {
        m_services.host.deleteAlbum(albumId);
        return;
    }
    // Any answer but 1 leaves the album as it is.
    if (m_services.host.confirmDialog(tr("Are you sure delete picture from album")) != 1)
        return;
    m_services.cloud.albumRemovePhoto(albumId, ids, m_services.settings.isDeleteAlbumPic());
    m_services.host.reportCloudAlbum(QStringLiteral("photo_list"), QStringLiteral("remove"));
}

void PvMultiTopMenuWidget::startWorker(PvMenuThread *worker)
{
    m_worker = worker;
    // Drops the entries of workers that have deleted themselves, so the list does not grow with
    // each job.
    m_liveWorkers.removeAll(nullptr);
    m_liveWorkers.append(worker);
    // The worker object lives in the GUI thread, so both slots run there, in this order: the
    // handler still finds its sender before the deletion is scheduled.
    connect(worker, &QThread::finished, this, &PvMultiTopMenuWidget::onThreadFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// A detached worker still ends between two files and deletes itself; its tip goes with it.
void PvMultiTopMenuWidget::stopWorker()
{
    if (!m_worker)
        return;
    // Cuts just the handler; the link to deleteLater stays, so the worker still frees itself. Its
    // failed files are no longer told to the user.
    disconnect(m_worker, &QThread::finished, this, &PvMultiTopMenuWidget::onThreadFinished);
    // This asks for a stop and does not wait, so the old worker can overlap with the next one for
    // a while.
    m_worker->stop();
    m_worker = nullptr;
    m_services.host.hideWaitingTip();
}

void PvMultiTopMenuWidget::showProgressTip(bool pasting)
{
    m_services.host.showWaitingTip(pasting, [this] { onCancel(false); });
}

void PvMultiTopMenuWidget::onTriggered(bool checked)
{
    // The action runs to its end before triggered is sent, on which the menu hides.
    if (auto *button = qobject_cast<CommandPushButton *>(sender()))
        doAction(button->property("pluginId").toInt(), QStringLiteral("click"));
    emit triggered(checked);
    // A copy or cut may just have filled the clipboard, so paste can become available.
    updatePasteButton();
}

void PvMultiTopMenuWidget::onCancel(bool)
{
    // Unlike stopWorker, a cancel keeps the worker attached: its end still hides the tip, reports
    // failures and reloads the page for the files already done.
    if (m_worker)
        m_worker->stop();
}

void PvMultiTopMenuWidget::onUpdateArea()
{
    emit updateArea();
    m_services.host.hideWaitingTip();
}

// The tip ends with its worker whatever page shows now; the page reloads only when the work
// concerned it.
void PvMultiTopMenuWidget::onThreadFinished()
{
    auto *worker = qobject_cast<PvMenuThread *>(sender());
    if (!worker)
        return;
    // The signal of a worker detached meanwhile may already have been queued and still arrive; the
    // newer worker then has to stay current.
    if (worker == m_worker)
        m_worker = nullptr;
    m_services.host.hideWaitingTip();
    reportLeftFiles(worker);
    // Both sides are brought to native separators, so on Windows "C:/Pics" and "C:\Pics" count as
    // the same folder.
    const QString shown
        = QDir::toNativeSeparators(m_cloud ? QString::number(m_services.host.currentAlbumId())
                                           : m_services.host.currentFolder());
    // With no folder shown there is nothing to reload; the tip and the failures have been dealt
    // with above.
    if (shown.isEmpty())
        return;
    const auto *paste = qobject_cast<PvMultiPastePicThread *>(worker);
    // A paste can also concern folders other than its target, so these are checked too. They are
    // compared as they stand and have to use native separators.
    if (QDir::toNativeSeparators(worker->folder()) == shown
        || (paste && paste->touchedFolders().contains(shown)))
        onUpdateArea();
}

// The workers report nothing but their end, yet a paste or save that lost files would look like
// success to the user: how many failed shows in the view's tip, as the files the trash refused
// twice do.
void PvMultiTopMenuWidget::reportLeftFiles(PvMenuThread *worker)
{
    // The worker's class decides the wording, and a count of 0 shows nothing. With 3 files
    // refused, %n becomes 3.
    if (const auto *remover = qobject_cast<PvMultiDeletePicThread *>(worker)) {
        if (remover->filesLeft() > 0)
            m_services.host.showTip(tr("%n file(s) could not be moved to the recycle bin", nullptr,
                                       remover->filesLeft()),
                                    true);
    } else if (const auto *paste = qobject_cast<PvMultiPastePicThread *>(worker)) {
        if (paste->filesFailed() > 0)
            m_services.host.showTip(
                tr("%n file(s) could not be pasted", nullptr, paste->filesFailed()), true);
    } else if (const auto *save = qobject_cast<PvSaveImageThread *>(worker)) {
        if (save->filesFailed() > 0)
            m_services.host.showTip(
                tr("%n file(s) could not be saved", nullptr, save->filesFailed()), true);
    }
}
