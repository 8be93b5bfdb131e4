#pragma once

#include "actions/dialogs/TipsDialogEvents.h"
#include "actions/menus/FolderChooser.h"
#include "actions/menus/PictureMenuHost.h"
#include "actions/seams/TopMenuCloud.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "foundation/helpers/PhotoMenuCfgItem.h"

#include <QString>

// The menus' peers for tests that only need the menus to come up: no tools, no cloud, no
// folder picks and no popup reports.
namespace quietmenus {

class NoPictureTools : public PictureMenuHost
{
public:
    void viewPicture(const QString &) override { }
    void openEditor(const QString &, const QString &) override { }
    void launchApp(const PhotoAppInfo &, const QString &, const QStringList &) override { }
    PCommand *command(int) override { return nullptr; }
    QVector<PhotoMenuCfgItem> menuEntries(bool) override { return {}; }
    bool appInfo(const QString &, PhotoAppInfo *) override { return false; }
    void openWithTool(const QString &, const QString &) override { }
    void openCloudFile(qint64) override { }
    void downloadCloudFiles(const QList<CloudDownloadEntry> &, const QString &) override { }
    PhotoMenu *makeWallpaperMenu(QWidget *) override { return nullptr; }
};

class NoMenuCloud : public TopMenuCloud
{
public:
    bool remove(const QList<qint64> &, bool) override { return true; }
    QString albumRemovePhoto(qint64, const QList<qint64> &, bool) override { return {}; }
};

// Picks no folder; the desktop is the one given (none by default).
class NoChooser : public FolderChooser
{
public:
    explicit NoChooser(const QString &desktop = QString())
        : m_desktop(desktop)
    {
    }

    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
    QString desktopFolder() override { return m_desktop; }
    QString downloadsFolder() override { return {}; }

private:
    QString m_desktop;
};

class NoDialogEvents : public TipsDialogEvents
{
public:
    void reportWindowPopup(const QString &, const QString &) override { }
};

} // namespace quietmenus
