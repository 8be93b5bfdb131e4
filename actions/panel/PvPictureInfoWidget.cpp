/*
 * Shows one picture's facts and keeps the block's fixed height in step with the rows that are
 * visible. setInfo is the way in: it fills the rows, hides those without a value and, when asked,
 * has requestSize queue a read of a missing pixel size. The shared reader answers through
 * onPicSizeGet, which stores the size and runs setInfo again. Clicks on the size and volume rows
 * leave as funcClicked with a tool name.
 */
#include "actions/panel/PvPictureInfoWidget.h"

#include "actions/panel/FuncGuideHost.h"
#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/PvPictureInfoLabel.h"
#include "foundation/helpers/TextHelpers.h"
#include "foundation/services/LocalFileServices.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PictureFileHelpers.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/UnderLinePushButton.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 154;
// The name, its gap and three rows with two gaps at their minimum heights: 22 + 10 + 3 * 20 + 2 *
// 6 = 104.
constexpr int kMinimumHeight = 104;
constexpr int kNameHeight = 22;
constexpr int kNameFontPixelSize = 14;
constexpr int kNameSpacing = 10;
constexpr int kRowSpacing = 6;
// Remembers whether a row is meant to be shown. isVisible cannot serve for that, as it is false
// for every row while the panel itself is hidden.
const char kShownProperty[] = "bShow";

// A picture counts as a cloud one when its whole path is a decimal number: "123456" does, while
// "/home/a/1.jpg" and an empty path do not.
bool isCloudPicture(const QString &path)
{
    bool ok = false;
    path.toLongLong(&ok, 10);
    return ok;
}

// A row's share of the block: its height and the spacing above it.
int rowExtent(const QWidget *row)
{
    return qMax(row->minimumHeight(), row->sizeHint().height()) + dpiScaled(kRowSpacing);
}

} // namespace

PvPictureInfoWidget::PvPictureInfoWidget(const FuncGuideServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(dpiScaled(kWidth), dpiScaled(kMinimumHeight));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->setSpacing(0);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvPictureInfoLabel_NameLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(dpiScaled(kNameFontPixelSize));
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setMinimumSize(dpiScaled(kWidth), dpiScaled(kNameHeight));
    layout->addWidget(m_nameLabel);
    layout->addSpacing(dpiScaled(kNameSpacing));

    m_sizeRow = addRow(tr("size"), QStringLiteral("Size"));
    connect(m_sizeRow, &PvPictureInfoLabel::clicked, this, &PvPictureInfoWidget::onFuncClicked);
    layout->addSpacing(dpiScaled(kRowSpacing));
    m_volumeRow = addRow(tr("volume"), QStringLiteral("Volume"));
    connect(m_volumeRow, &PvPictureInfoLabel::clicked, this, &PvPictureInfoWidget::onFuncClicked);
    layout->addSpacing(dpiScaled(kRowSpacing));
    m_timeRow = addRow(tr("time"), QStringLiteral("Time"));
    // An invalid QVariant removes the flag that addRow set. The time row is never passed to
    // setRowShown, so it needs none.
    m_timeRow->setProperty(kShownProperty, QVariant());
    UnderLinePushButton *timeValue = m_timeRow->valueButton();
    // The time is plain information: onFuncClicked has no case for it, so its value loses the look
    // of a link.
    timeValue->setUnderlineVisible(false);
    timeValue->setSkinOption("PushButtonBackup");
    timeValue->setCursor(Qt::ArrowCursor);
    timeValue->setCheckable(false);

    // The block starts with every row shown; hiding and showing rows moves this height.
    setFixedHeight(qMax(minimumHeight(), layout->sizeHint().height()));

    if (PhotoSizeGetMgr *reader = PhotoSizeGetMgr::instance())
        connect(reader, &PhotoSizeGetMgr::sigFinished, this, &PvPictureInfoWidget::onPicSizeGet);
    applySkin();
}

PvPictureInfoWidget::~PvPictureInfoWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

// Needs the widget's layout to be in place. The shown flag starts as true to match the new row, so
// the first setRowShown(row, false) takes effect.
PvPictureInfoLabel *PvPictureInfoWidget::addRow(const QString &title, const QString &role)
{
    auto *row = new PvPictureInfoLabel(title, m_services.settings, this);
    row->setProperty("qtspyName", QStringLiteral("PvPictureInfoLabel_") + role);
    row->titleLabel()->setProperty("qtspyName",
                                   QStringLiteral("PvPictureInfoLabel_TitleLabel_") + role);
    row->valueButton()->setProperty("qtspyName",
                                    QStringLiteral("PvPictureInfoLabel_TextBtn_") + role);
    row->setProperty(kShownProperty, true);
    layout()->addWidget(row);
    return row;
}

void PvPictureInfoWidget::setInfo(const FuncGuidePictureInfo &source, bool requestSize)
{
    int width = source.width;
    int height = source.height;
    // The same picture may come again without its size. A size already known is then kept: after
    // 4000 x 3000, a source with 0 x 0 and the same path still shows 4000*3000px.
    if (m_info.path == source.path && m_info.width > 0 && m_info.height > 0
        && (source.width < 1 || source.height < 1)) {
        width = m_info.width;
        height = m_info.height;
    }
    // The source can be m_info itself, as in the call from onPicSizeGet; width and height are
    // therefore worked out before this assignment.
    m_info = source;
    m_info.width = width;
    m_info.height = height;

    const QString name = m_info.name.isEmpty() ? QFileInfo(m_info.path).fileName() : m_info.name;
    // Cutting in the middle keeps the start of the name and its suffix readable.
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, dpiScaled(kWidth)));

    if (width > 0 && height > 0) {
        m_sizeRow->setText(QStringLiteral("%1*%2px").arg(width).arg(height));
        setRowShown(m_sizeRow, true);
    } else if (isCloudPicture(m_info.path)) {
        setRowShown(m_sizeRow, false);
    } else {
        // The dash stands until onPicSizeGet delivers a size, and stays if none can be read.
        m_sizeRow->setText(QStringLiteral("-"));
        if (requestSize)
            this->requestSize();
        setRowShown(m_sizeRow, true);
    }

    // A file size of 0 is taken as unknown, so the row goes away instead of showing zero.
    if (m_info.fileSize == 0) {
        setRowShown(m_volumeRow, false);
    } else {
        m_volumeRow->setText(formatFileSize(m_info.fileSize, false));
        setRowShown(m_volumeRow, true);
    }
    m_timeRow->setText(m_info.createdDate);
}

void PvPictureInfoWidget::setRowShown(PvPictureInfoLabel *row, bool shown)
{
    // The height moves by a difference, so a repeated call must not get past this point or the
    // block would shrink or grow twice.
    if (row->property(kShownProperty).toBool() == shown)
        return;
    row->setVisible(shown);
    row->setProperty(kShownProperty, shown);
    const int extent = rowExtent(row);
    // Unscaled, hiding a row 20 high takes 20 + 6 = 26 off: a block of 104 becomes 78, and showing
    // the row brings back 104.
    setFixedHeight(height() + (shown ? extent : -extent));
}

void PvPictureInfoWidget::requestSize()
{
    const QString &path = m_info.path;
    if (m_info.width >= 1 || m_info.height >= 1 || path.isEmpty())
        return;
    // Only an existing file of a supported type whose content is on the disk is queued; for others
    // the dash remains.
    if (!QFileInfo::exists(path) || !MultiHelper::isSupportedImageFile(path)
        || !m_services.files.isFileLocallyAvailable(path))
        return;
    if (PhotoSizeGetMgr *reader = PhotoSizeGetMgr::instance())
        reader->request(path);
}

// Depends on sender(), so it works only when called through a row's signal; a direct call emits
// nothing.
void PvPictureInfoWidget::onFuncClicked()
{
    if (sender() == m_sizeRow)
        emit funcClicked(QStringLiteral("Pic Resize2"), QStringLiteral("resize"));
    else if (sender() == m_volumeRow)
        emit funcClicked(m_services.host.compressToolName(), QStringLiteral("zip"));
}

void PvPictureInfoWidget::onPicSizeGet(const QString &path, const QSize &size)
{
    // The reader is shared and answers late: by then another picture may be shown, or the size may
    // have come with setInfo. Such answers are dropped.
    if ((m_info.width > 0 && m_info.height > 0) || path != m_info.path)
        return;
    m_info.width = size.width();
    m_info.height = size.height();
    // Passing false keeps a failed read from being requested again, which could otherwise go round
    // without end.
    setInfo(m_info, false);
}

bool PvPictureInfoWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QWidget::event(event);
}

void PvPictureInfoWidget::applySkin()
{
    m_nameLabel->setStyleSheet(m_services.settings.skin() == QLatin1String("phantom")
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                   : QStringLiteral("QLabel{color:#333840}"));
}
