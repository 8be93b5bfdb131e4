/*
 * Lets the user check cloud pictures in a picker and sends the checked ones to one album. The
 * caller names the album with setAlbumName, each showing resets the picker and lists the cloud
 * pictures afresh, and onOk turns the selection into ids for the album service. The picker's
 * signal switches the ok button, so an empty listing cannot be confirmed.
 */
#include "browser/cloudpicker/PvAddCloudPhotosWidget.h"

#include "actions/filter/PanelUsageEvents.h"
#include "actions/filter/PvFilterTitleBar.h"
#include "browser/cloudpicker/PvCloudFilesWisget.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/pictures/CloudFileId.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/core/PhotoLog.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QLabel>
#include <QVBoxLayout>

PvAddCloudPhotosWidget::PvAddCloudPhotosWidget(const PanelSkin &skin, const GridServices &services,
                                               PanelUsageEvents &events, QWidget *parent)
    : PvMBaseWidget(skin, 1, parent)
    , m_services(services)
    , m_events(events)
{
    // Called from this constructor's body because virtual calls made in the base constructor would
    // not reach the overrides of this class yet.
    initView();
}

PvAddCloudPhotosWidget::~PvAddCloudPhotosWidget() = default;

void PvAddCloudPhotosWidget::initContent(QVBoxLayout *layout)
{
    m_picker = new PvCloudFilesWisget(m_skin, m_services, this);
    connect(m_picker, &PvCloudFilesWisget::setOkBtnEnable, this,
            &PvAddCloudPhotosWidget::onSetOkBtnEnable);
    layout->addSpacing(dpiScaled(4));
    layout->addWidget(m_picker, 0, Qt::AlignHCenter);
    layout->addSpacing(dpiScaled(18));
}

void PvAddCloudPhotosWidget::setAlbumName(const QString &albumName, const qint64 &albumId)
{
    if (titleBar()) {
        QLabel *title = titleBar()->titleLabel();
        title->setText(tr("add pictures to %1").arg(albumName, 0, QLatin1Char(' ')));
        // The width follows the new text, as the title bar is reused for albums with names of
        // other lengths.
        title->setFixedWidth(QFontMetrics(title->font()).horizontalAdvance(title->text()));
    }
    m_albumId = albumId;
}

void PvAddCloudPhotosWidget::showEvent(QShowEvent *event)
{
    // The widget is reused, so checks left from the previous album are cleared first. The button
    // is enabled before the listing starts: a listing without pictures disables it again through
    // onNoImage, and the other order could undo that.
    if (m_picker) {
        m_picker->grid()->setAllChecked(false);
        m_picker->showGridPage();
        emit m_picker->setOkBtnEnable(true);
        m_picker->grid()->showCloudPhotos(0);
    }
    PvMBaseWidget::showEvent(event);
}

void PvAddCloudPhotosWidget::onSetOkBtnEnable(bool enabled)
{
    if (okButton())
        okButton()->setEnabled(enabled);
}

// Entries are cloud file ids as decimal text; one that does not read as an id is left out
// rather than sent as id 0.
void PvAddCloudPhotosWidget::onOk()
{
    hide();
    const QStringList entries = m_picker->grid()->selectedFiles();
    if (entries.isEmpty())
        return;
    QList<qint64> ids;
    for (const QString &entry : entries) {
        qint64 id = 0;
        if (parseCloudFileId(entry, &id))
            ids.append(id);
        else
            photoLog(2, "PvAddCloudPhotosWidget::onOk", "photo", "not a cloud file id[%s]", entry);
    }
    // When no entry gave an id, neither the request nor the usage event goes out.
    if (ids.isEmpty())
        return;
    m_services.cloud.albumAddPhoto(m_albumId, ids);
    m_events.reportAlbumCloudAlbumEvent(QStringLiteral("photo_list"), QStringLiteral("cloud"));
}
