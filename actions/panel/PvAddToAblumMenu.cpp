/*
 * Wraps the album list in a widget action and turns a click on an album into at most two cloud
 * calls, one for local files and one for cloud ids. A refused consent or an empty selection leaves
 * the menu open.
 */
#include "actions/panel/PvAddToAblumMenu.h"

#include "actions/panel/FuncGuideCloud.h"
#include "actions/panel/FuncGuideHost.h"
#include "actions/panel/PvAlbumsWidget.h"

#include <QFileInfo>
#include <QWidgetAction>

PvAddToAblumMenu::PvAddToAblumMenu(const FuncGuideServices &services, QWidget *parent)
    : PhotoMenu(parent)
    , m_services(services)
{
    m_albums = new PvAlbumsWidget(services, this);
    auto *item = new QWidgetAction(this);
    item->setDefaultWidget(m_albums);
    addAction(item);
    connect(m_albums, &PvAlbumsWidget::albumClicked, this, &PvAddToAblumMenu::onAlbumClicked);
}

void PvAddToAblumMenu::onAlbumClicked(qlonglong albumId)
{
    if (!m_services.host.ensureCloudAgreement(true, false, QString()))
        return;
    // An id of zero or below names no album to add to, so the menu just closes.
    if (albumId <= 0) {
        hide();
        return;
    }
    const QStringList files = m_services.host.selectedFiles();
    if (files.isEmpty())
        return;

    QStringList localFiles;
    QList<qint64> fileIds;
    for (const QString &entry : files) {
        // The file test comes first: "12345" counts as a cloud id only if no such file exists. An
        // entry that is neither is dropped.
        if (QFileInfo(entry).isFile()) {
            localFiles.append(entry);
            continue;
        }
        // Read as an integer: cloud file ids go beyond what a double holds exactly.
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok, 10);
        if (ok)
            fileIds.append(id);
    }
    if (!localFiles.isEmpty())
        m_services.cloud.albumAddLocalPhoto(albumId, localFiles);
    if (!fileIds.isEmpty())
        m_services.cloud.albumAddPhoto(albumId, fileIds);
    hide();
}
