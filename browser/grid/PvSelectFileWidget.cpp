/*
 * Draws a square tile and starts one of two ways to add pictures to the album whose id it holds. A
 * left click opens a menu, whose two signals lead to the slots that show the cloud dialog or run
 * the local file pick. Local picks go straight to the cloud service, while the dialog is told the
 * album before it is shown. Flags set by the event handlers choose the fill colour when painting.
 */
#include "browser/grid/PvSelectFileWidget.h"

#include "browser/grid/AddCloudDialog.h"
#include "browser/grid/AddPictureHost.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/settings/GridMetrics.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/PhotoOptionSelectFilesWidget.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const PhotoStyle *applicationStyle()
{
    // Null when the application runs under another style class; both callers below test for it.
    return qobject_cast<const PhotoStyle *>(QApplication::style());
}

const PhotoOptionSelectFilesWidget *tileColours()
{
    const PhotoStyle *style = applicationStyle();
    return style && style->optionRoot() ? style->optionRoot()->selectFilesWidget() : nullptr;
}

QPixmap addPhotoPixmap(const QSize &size)
{
    const PhotoStyle *style = applicationStyle();
    PhotoSkinResourceLoader *loader = style ? style->resourceLoader() : nullptr;
    if (!loader)
        return QPixmap();
    return loader
        ->getIconPool(QStringLiteral("lumigrid/addPhoto"), size, IconStyle(0),
                      QStringLiteral("zq-icon-primary"))
        .pixmap(size);
}

QString &sharedLastLocalFolder()
{
    // Starts at the desktop on the first call; the returned reference lets a later pick overwrite
    // it for the rest of the run.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return folder;
}

} // namespace

PvSelectFileWidget::PvSelectFileWidget(AddPictureHost &host, CloudAlbumService &cloud,
                                       const ImageFormats &formats, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_cloud(cloud)
    , m_formats(formats)
{
    setProperty("qtspyName", QStringLiteral("PvSelectFileWidget"));
    const int cell = MultiHelper::thumbnailCellSize();
    setFixedSize(cell, cell);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(this);
    const QSize iconSize(dpiScaled(16), dpiScaled(16));
    icon->setFixedSize(iconSize);
    icon->setPixmap(addPhotoPixmap(iconSize));
    layout->addWidget(icon);
}

AddCloudDialog *PvSelectFileWidget::addCloudDialog() const
{
    // The raw pointer is handed out only while the QPointer shows that the dialog's window still
    // exists.
    return m_addCloudWindow ? m_addCloudDialog : nullptr;
}

QString PvSelectFileWidget::lastLocalFolder()
{
    return sharedLastLocalFolder();
}

void PvSelectFileWidget::onUpdateWidget(bool)
{
    const int cell = MultiHelper::thumbnailCellSize();
    setFixedSize(cell, cell);
}

void PvSelectFileWidget::enterEvent(QEvent *event)
{
    m_hovered = true;
    repaint();
    QWidget::enterEvent(event);
}

void PvSelectFileWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    repaint();
    QWidget::leaveEvent(event);
}

void PvSelectFileWidget::ensureMenu()
{
    // Building the menu once also keeps the connections single; repeated connects would run each
    // slot several times.
    if (m_menu)
        return;
    m_menu = new PvListRightMenu(this);
    m_menu->setProperty("qtspyName", QStringLiteral("PvSelectFileWidget_Menu"));
    m_menu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
    connect(m_menu, &PvListRightMenu::selectCloudPic, this, &PvSelectFileWidget::onSelectCloudPic);
    connect(m_menu, &PvListRightMenu::selectLocalPic, this, &PvSelectFileWidget::onSelectLocalPic);
    connect(m_menu, &QMenu::aboutToHide, this, &PvSelectFileWidget::onMenuAboutToHide);
}

void PvSelectFileWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        ensureMenu();
        // popup() returns at once, so the flag is set while the menu is up and cleared again
        // through aboutToHide.
        if (!m_menu->isVisible())
            m_menu->popup(event->globalPos());
        m_menuOpen = true;
    }
    QWidget::mouseReleaseEvent(event);
}

void PvSelectFileWidget::onMenuAboutToHide()
{
    if (!m_menu || m_menu->isVisible())
        return;
    m_menuOpen = false;
    repaint();
}

void PvSelectFileWidget::onSelectCloudPic()
{
    // A window that was destroyed reads as null here, so a new dialog replaces the stale pointer.
    // If the host supplies none, nothing is shown and the next request tries again.
    if (!m_addCloudWindow) {
        m_addCloudDialog = m_host.createAddCloudDialog();
        m_addCloudWindow = m_addCloudDialog ? m_addCloudDialog->dialogWidget() : nullptr;
    }
    if (!m_addCloudWindow)
        return;
    // Passed on each request because the dialog is reused while the selected album and the id may
    // have changed.
    m_addCloudDialog->setAlbumName(m_host.selectedAlbumName(), m_albumId);
    m_addCloudWindow->show();
}

// The file dialog is modal: the window's events wait until the user has picked.
void PvSelectFileWidget::onSelectLocalPic()
{
    const QStringList files = m_host.pickLocalPictures(tr("Select File"), sharedLastLocalFolder(),
                                                       m_formats.openFileFilter());
    // An empty list leaves the remembered folder and the album as they are and reports nothing.
    if (files.isEmpty())
        return;
    // Only the first file counts: D:/pics/a.jpg makes D:/pics the next starting folder.
    sharedLastLocalFolder() = QFileInfo(files.first()).path();
    m_cloud.albumAddLocalPhoto(m_albumId, files);
    m_host.reportCloudAlbumEvent(QStringLiteral("photo_list"), QStringLiteral("local"));
}

void PvSelectFileWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::transparent);
    const PhotoOptionSelectFilesWidget *colours = tileColours();
    QColor fill = colours ? colours->bg() : QColor(0, 0, 0, 0);
    // Hover wins over an open menu, so the clicked colour shows once the pointer has left the
    // tile. Without skin colours the fallbacks are faint tints: alpha 10 of 255 is about 4%, 20
    // about 8%.
    if (m_hovered)
        fill = colours ? colours->bghover() : QColor(8, 48, 93, 10);
    else if (m_menuOpen)
        fill = colours ? colours->bgclicked() : QColor(8, 48, 93, 20);
    painter.setPen(QPen(colours ? colours->bd() : QColor(17, 19, 23, 26), 1.0 * dpiScaleFactor()));
    painter.setBrush(fill);
    const qreal radius = dpiScaled(6);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
