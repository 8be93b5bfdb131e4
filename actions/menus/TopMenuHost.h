#pragma once

#include "cloud/transfer/CloudDownloadEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What the top action bar asks of the browser around it: the browsing view's selection, page
// and dialogs, the middle pane's source name, the controller's single-picture save as, the
// waiting tip and the usage events.
class TopMenuHost
{
public:
    virtual ~TopMenuHost() = default;

    // The parent of the folder chooser; null when there is no main window.
    virtual QWidget *mainWindow() = 0;
    virtual QStringList selectedFiles() = 0;
    virtual QList<qint64> selectedCloudFileIds() = 0;
    // The selected cloud pictures with their names in the grid.
    virtual QList<CloudDownloadEntry> selectedCloudPictures() = 0;
    // The local folder shown; empty on other pages.
    virtual QString currentFolder() = 0;
    // The cloud album shown; -1 when none.
    virtual qint64 currentAlbumId() = 0;
    virtual bool confirmDelete(int count, bool cloud) = 0;
    // 1 yes, 2 cancel, 0 closed.
    virtual int confirmDialog(const QString &text) = 0;
    virtual void deleteAlbum(qint64 albumId) = 0;
    virtual void showTip(const QString &text, bool startTimer) = 0;
    virtual QString sourceName(const QString &path) = 0;
    virtual void triggerSaveAs(bool single) = 0;

    // The waiting tip with its cancel button, "pasting" or "deleting"; cancel runs when the
    // user clicks it.
    virtual void showWaitingTip(bool pasting, std::function<void()> cancel) = 0;
    virtual void hideWaitingTip() = 0;

    virtual void reportRightClick(const QString &action, const QString &type, const QString &button)
        = 0;
    virtual void reportCloudAlbum(const QString &type, const QString &action) = 0;
};
