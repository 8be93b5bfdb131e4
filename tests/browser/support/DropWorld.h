#pragma once

#include "actions/dialogs/PvLumigridTipsWidget.h"
#include "actions/menus/FileClipboard.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/view/BrowserMenuServices.h"
#include "browser/view/BrowserServices.h"
#include "browser/view/PictureTools.h"
#include "browser/view/PvMiddleWidget.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/shell/FreedesktopTrash.h"
#include "platform/suite/EntryControl.h"
#include "tests/actions/support/QuietMenuPeers.h"
#include "tests/browser/support/GridFakes.h"
#include "tests/browser/support/ViewRoad.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

// The browsing view in a window of its own with everything its drops, tools and dialogs reach:
// a cloud manager that records uploads, album additions and cloud-client calls, an app list of
// tools that records their starts, the real tips dialogs, and the helper services' login,
// agreement and usage events.

namespace dropworld {

constexpr int kWaitMs = 10000;

struct ToolStart
{
    QString tool;
    QString source;
    QStringList files;
    int sourceCode = 0;
};

// An app list that knows the named tools; every start is recorded.
class RecordingTools : public PictureTools
{
public:
    bool appInfo(const QString &name, PhotoAppInfo *out) override
    {
        for (const QString &known : names) {
            if (known.compare(name, Qt::CaseInsensitive) == 0) {
                out->name = known;
                return true;
            }
        }
        return false;
    }
    void launchApp(const PhotoAppInfo &entry, const QString &source, const QStringList &files,
                   int sourceCode) override
    {
        starts.append({ entry.name, source, files, sourceCode });
    }

    QStringList names { QStringLiteral("Batch Cut"), QStringLiteral("Pic Resize2"),
                        QStringLiteral("Batch PicCompress") };
    QList<ToolStart> starts;
};

struct LandRequest
{
    QStringList fileIds;
    QPointer<QObject> receiver;
    QString slot;
    int cacheType = -1;
};

// The cloud manager's requests of drops and tools, called on the GUI thread.
class DropCloud : public RecordingCloud
{
public:
    void uploadLocalFiles(const QStringList &files) override { uploads.append(files); }
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override
    {
        albumAdds.append({ albumId, files });
        return QStringLiteral("add-call");
    }
    QString makeCloudFilesOnLand(const QStringList &fileIds, QObject *receiver,
                                 const QString &slotName, int cacheType) override
    {
        landRequests.append({ fileIds, receiver, slotName, cacheType });
        return callId;
    }
    void cancelIpcCall(const QString &id) override { cancelled.append(id); }

    QList<QStringList> uploads;
    QList<QPair<qint64, QStringList>> albumAdds;
    QList<LandRequest> landRequests;
    QString callId;
    QStringList cancelled;
};

// Answers every tips dialog the view runs while it lives: 1 with the ok button, 2 with cancel,
// 0 with the close button. What each dialog said (all its labels' texts run together) is kept.
class DialogAnswerer
{
public:
    explicit DialogAnswerer(int answer)
        : m_answer(answer)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenDialog(); });
        m_timer.start();
    }

    QStringList texts;

private:
    void answerOpenDialog()
    {
        auto *dialog = qobject_cast<PvLumigridTipsWidget *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_answered)
            return;
        m_answered = dialog;
        // A long message wraps onto a second label; the labels come in the order they were made.
        QString said;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            said += label->text();
        texts << said;
        const char *button = m_answer == 1 ? "PvLumigridTipsWidget_OkBtn"
            : m_answer == 2                ? "PvLumigridTipsWidget_CancelBtn"
                                           : "PvLumigridTipsWidget_CloseBtn";
        viewroad::clickSpyNamedButton(dialog, button);
    }

    int m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

struct DropWorld
{
    DropWorld()
    {
        login.user = QStringLiteral("u1");
        helperLogin.logined = true;
        helperLogin.user = login.user;
        agreement.state.agreed = true;
        shell.settingsObject = &settings;
        shell.hasRegistry = true;
        shell.filters = formats.nameFilters();
        shell.window = &multiWindow;
        HelperServices wired;
        wired.shell = &shell;
        wired.login = &helperLogin;
        wired.cloud = &agreement;
        wired.dialogs = &dialogs;
        wired.collector = &collector;
        helpers = std::make_unique<ScopedHelperServices>(wired);
        services.tools = &tools;
        thumbnails.image = [](const QString &) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            return image;
        };
        view = viewroad::buildView(window, services, QSize(900, 600));
        multiWindow.view = view;
        window.show();
    }

    PvMultiPhotoArea *grid() const { return view->middleWidget()->grid(); }

    // A folder below the world's root with a small file of its own bytes per name.
    QString makeFolder(const QString &name, const QStringList &files)
    {
        const QString folder = QDir(root.path()).filePath(name);
        QDir().mkpath(folder);
        for (const QString &file : files)
            writePicture(QDir(folder).filePath(file));
        return folder;
    }

    static void writePicture(const QString &path)
    {
        viewroad::writeColourPicture(path, QSize(8, 8), Qt::darkCyan);
    }

    // The folder shown as if its row in the source pane was clicked; true once it is listed.
    bool showFolder(const QString &folder)
    {
        view->sourcePane()->onSubDirClicked(folder, QFileInfo(folder).fileName());
        return QTest::qWaitFor([this] { return grid()->isListingFinished(); }, kWaitMs);
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < grid()->entryCount(); ++i)
            names << QFileInfo(grid()->entryAt(i).path).fileName();
        names.sort();
        return names;
    }

    // The events "pcview_album_action" that were posted.
    QVector<PostedEvent> moveEvents() const
    {
        QVector<PostedEvent> moves;
        for (const PostedEvent &event : collector.events) {
            if (event.name == QLatin1String("pcview_album_action"))
                moves << event;
        }
        return moves;
    }

    QTemporaryDir root;
    ImageFormats formats;
    DropCloud cloud;
    FakeLogin login;
    RecordingThumbnails thumbnails;
    viewroad::QuietController controller;
    quietmenus::NoPictureTools menuTools;
    quietmenus::NoMenuCloud menuCloud;
    quietmenus::NoChooser chooser;
    quietmenus::NoDialogEvents dialogEvents;
    platform::FreedesktopTrash trash;
    FileClipboard clipboard { *QApplication::clipboard() };
    platform::FakeSettingsStore store;
    PSettings settings { store };
    platform::EntryControl entries;
    BrowserMenuServices menus { menuCloud, trash,     clipboard, chooser,
                                settings,  menuTools, entries,   dialogEvents };
    BrowserServices services { formats, cloud, login, thumbnails, controller, &menus };
    RecordingTools tools;
    FakeShell shell;
    FakeMultiWindow multiWindow;
    FakeLoginState helperLogin;
    FakeCloudAgreement agreement;
    FakeAlbumDialogs dialogs;
    RecordingCollector collector;
    std::unique_ptr<ScopedHelperServices> helpers;
    QWidget window;
    PvMultiPhotoView *view = nullptr;
};

// The cloud pictures page shown with ids 11 and up, the first selected of them picked.
inline QList<qint64> showAndSelectCloud(DropWorld &world, int count, int selected)
{
    world.view->sourcePane()->onTitleClicked(ListCloudPicture);
    if (!QTest::qWaitFor([&] { return world.cloud.pages().size() == 1; }, kWaitMs))
        return {};
    world.cloud.answer([count](RecordingCloud *cloud) {
        auto page = std::make_shared<Files_Lists_Result>();
        page->total = count;
        for (int i = 0; i < count; ++i) {
            Files_Lists_Item_Result item;
            item.fileid = 11 + i;
            item.fname = QStringLiteral("cloud%1.jpg").arg(11 + i);
            page->items.push_back(item);
        }
        emit cloud->cloudPhotosGet(replyFor(QStringLiteral("u1")), 2, 0, page);
    });
    if (!QTest::qWaitFor([&] { return world.grid()->entryCount() == count; }, kWaitMs))
        return {};
    QList<qint64> picked;
    for (int i = 0; i < selected; ++i) {
        picked << 11 + i;
        world.grid()->selectPath(QString::number(picked.last()), true);
    }
    return picked;
}

// The cloud client's answer as the cloud manager delivers it: by slot name, queued from the
// manager's own thread.
inline void answerLanding(DropWorld &world, const QString &callId, bool ok, const QString &user,
                          const QList<CloudFileCacheInfo> &files)
{
    QPointer<QObject> receiver = world.cloud.landRequests.last().receiver;
    const QByteArray slot = world.cloud.landRequests.last().slot.toLatin1();
    world.cloud.answer([=](RecordingCloud *) {
        QMetaObject::invokeMethod(receiver, slot.constData(), Qt::AutoConnection,
                                  Q_ARG(QString, callId), Q_ARG(bool, ok), Q_ARG(QString, user),
                                  Q_ARG(QList<CloudFileCacheInfo>, files));
    });
}

inline CloudFileCacheInfo landed(qint64 id, const QString &path, int state)
{
    CloudFileCacheInfo file;
    file.fileId = QString::number(id);
    file.localPath = path;
    file.state = state;
    return file;
}

} // namespace dropworld
