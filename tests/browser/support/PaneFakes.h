/*
 * Records what the source pane asks of its view and of the cloud manager, and answers from fields
 * the test sets. The agreement question and the notice log the call first, then run an optional
 * hook, then read the answer, so a hook finds the call already logged and can still change the
 * answer. Album requests are written as text into one list, which keeps their order across kinds.
 * Nothing is locked, so calls and checks belong on one thread.
 */
#pragma once

#include "browser/sourcepane/SourcePaneHost.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QList>
#include <QStringList>
#include <functional>

// The browsing view as the source pane sees it: answers set by the test, questions recorded.
class FakePaneHost : public SourcePaneHost
{
public:
    bool ensureCloudAgreement() override
    {
        ++agreementAsks;
        // The real view shows its sign-in or agreement dialog here.
        if (whileAsking)
            whileAsking();
        // Read after the hook: a whileAsking that sets agreement to false makes this same call
        // return false.
        return agreement;
    }
    void showTimedTip(const QString &text) override { tips.append(text); }
    int confirmDialog(const QString &text) override
    {
        confirmations.append(text);
        return confirmAnswer;
    }
    int runNotice(int tipType, const QString &title, const QString &text, const QString &leftButton,
                  const QString &rightButton) override
    {
        // Five strings per notice, with the type first as text: type 3 gives "3", followed by
        // title, text, left button and right button.
        notices.append({ QString::number(tipType), title, text, leftButton, rightButton });
        if (whileNoticeRuns)
            whileNoticeRuns();
        return noticeAnswer;
    }
    bool isDialogOpen() const override { return dialogOpen; }
    QStringList selectedFiles() const override { return selection; }
    qint64 currentAlbumId() override { return shownAlbum; }
    void onAlbumRename(qlonglong albumId) override { renameRequests.append(albumId); }
    void updateArea() override { ++areaUpdates; }
    void refreshForLoginState() override { ++loginRefreshes; }
    QWidget *middlePane() const override { return middle; }
    QObject *pictureDropView() override { return dropView; }
    bool isFolderBackupAllowed(const QString &folder) const override
    {
        // An exact string match, so "/pics/" does not match an entry "/pics". An empty list allows
        // no folder.
        return backupAllowed.contains(folder);
    }
    void updateBackupState(const QString &folder, bool on) override
    {
        // Only logs, as "/pics on" or "/pics off"; backupAllowed stays as the test set it.
        backupStates.append(folder + (on ? QStringLiteral(" on") : QStringLiteral(" off")));
    }

    bool agreement = true;
    int agreementAsks = 0;
    std::function<void()> whileAsking;
    QStringList tips;
    int confirmAnswer = 1;
    QStringList confirmations;
    int noticeAnswer = 0;
    std::function<void()> whileNoticeRuns;
    QList<QStringList> notices;
    bool dialogOpen = false;
    QStringList selection;
    qint64 shownAlbum = -1;
    QList<qlonglong> renameRequests;
    int areaUpdates = 0;
    int loginRefreshes = 0;
    // This and dropView are not owned and stay null until the test sets them.
    QWidget *middle = nullptr;
    QObject *dropView = nullptr;
    QStringList backupStates;
    QStringList backupAllowed;
};

// The cloud manager's album requests as the pane makes them, on the test's thread.
class AlbumCloud : public QuietCloudAlbumService
{
public:
    using CloudAlbumService::albumAddLocalPhoto;
    using CloudAlbumService::albumAddPhoto;

    QString albumLists(qint64 offset, qint64 limit) override
    {
        calls.append(QStringLiteral("albumLists %1 %2").arg(offset).arg(limit));

        return {};
    }
    QString albumDelete(qint64 albumId, bool deletePictures) override
    {
        calls.append(QStringLiteral("albumDelete %1 %2").arg(albumId).arg(deletePictures));

        return {};
    }
    // Overriding one overload hides any others of the same name; the using declarations above keep
    // those callable on this class.
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override
    {
        QStringList ids;
        for (qint64 id : fileIds)
            ids.append(QString::number(id));
        // Adding pictures 11 and 12 to album 5 gives "albumAddPhoto 5 11,12"; an empty list leaves
        // just a blank after the album id.
        calls.append(QStringLiteral("albumAddPhoto %1 %2").arg(albumId).arg(ids.join(',')));
        return QString();
    }
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override
    {
        // The paths go in with the last arg() call, so a "%1" inside a path stays as it is.
        calls.append(QStringLiteral("albumAddLocalPhoto %1 %2").arg(albumId).arg(files.join(',')));
        return QString();
    }
    // Matches the whole path exactly, and the question itself is not logged in calls.
    bool isAutoBackupFolder(const QString &path) override { return backupFolders.contains(path); }

    QStringList calls;
    QStringList backupFolders;
};
