/*
 * Builds a column of labelled rows and fills them from one picture, reading the file system for
 * sizes and times and the picture object for pixels and EXIF data. Every refill empties the rows
 * first, so a fact that cannot be read leaves a blank row, not the last picture's value. A button
 * click comes up through its row's signal, is turned into a word by comparing row pointers, and
 * goes to the event recorder with the entry name taken from the enclosing window. Outside such a
 * window the page still shows its values, but records nothing.
 */
#include "actions/info/PicRoutine.h"

#include "actions/info/PicInfoControl.h"
#include "actions/info/PicInfoEvents.h"
#include "actions/info/PicInfoServices.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvPicInfoWidget.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/helpers/TextHelpers.h"
#include "image/model/EXIFInformation.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/DpiScale.h"

#include <QFileInfo>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int kRenameCommand = 77;
constexpr int kOpenImagePathCommand = 48;
constexpr int kFontPixelSize = 14;
constexpr int kTopMargin = 8;
constexpr int kSpacing = 8;
const QString kExifDateForm = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

PicRoutine::PicRoutine(const PicInfoServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    initView();
}

void PicRoutine::initView()
{
    QFont pageFont;
    pageFont.setPixelSize(dpiScaled(kFontPixelSize));
    setFont(pageFont);

    PicInfoControl &control = m_services.control;
    QObject *appController = control.appEntryController();
    m_nameRow
        = new PvDetailsItem(tr("PicName"), control.command(kRenameCommand), tr("Rename"), this);
    m_typeRow = new PvDetailsItem(tr("PicType"), QStringLiteral("Convert Format"),
                                  m_services.appList, appController, tr("Conversion"), this);
    m_fileSizeRow = new PvDetailsItem(tr("PicMems"), this);
    m_diskSizeRow = new PvDetailsItem(tr("volume"), control.compressToolName(), m_services.appList,
                                      appController, tr("Compress"), this);
    m_pixelSizeRow = new PvDetailsItem(tr("PicSize"), QStringLiteral("Pic Resize2"),
                                       m_services.appList, appController, tr("Resize"), this);
    m_dateTakenRow = new PvDetailsItem(tr("DateTaken"), this);
    m_modifiedRow = new PvDetailsItem(tr("ModifiedTime"), this);
    m_pathRow = new PvDetailsItem(tr("PicPath"), control.command(kOpenImagePathCommand),
                                  tr("OpenFolder"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->setContentsMargins(0, dpiScaled(kTopMargin), 0, 0);
    layout->setSpacing(dpiScaled(kSpacing));
    // rows() gives the display order from top to bottom and can be used only after all the rows
    // exist. At a scale of 1 and the rows' minimum height of 32, they take 8 + 8 x 32 + 7 x 8 =
    // 320 pixels.
    for (PvDetailsItem *row : rows())
        layout->addWidget(row);
    // The rows left out are built without a button and so have no click to pass on. The type,
    // volume and pixel size rows may lack one too, when the app list has no such entry; their
    // connections then stay silent.
    for (PvDetailsItem *row : { m_nameRow, m_typeRow, m_diskSizeRow, m_pixelSizeRow, m_pathRow })
        connect(row, &PvDetailsItem::clicked, this, &PicRoutine::onClicked);
}

QList<PvDetailsItem *> PicRoutine::rows() const
{
    return { m_nameRow,      m_typeRow,      m_fileSizeRow, m_diskSizeRow,
             m_pixelSizeRow, m_dateTakenRow, m_modifiedRow, m_pathRow };
}

void PicRoutine::updateImageInfo(const QSharedPointer<ImageWrapper> &image)
{
    // setValue ignores an empty text, so without this a file with no suffix would keep the type of
    // the picture before it. It also gives a null picture its blank page.
    clear();
    if (!image)
        return;
    const QFileInfo file(image->filePath());
    m_nameRow->setValue(QFileInfo(image->fileName()).fileName());
    // Only the part after the last dot counts: "a.tar.gz" shows GZ.
    m_typeRow->setValue(file.suffix().toUpper());
    m_fileSizeRow->setValue(formatFileSize(file.size(), true));
    m_diskSizeRow->setValue(formatFileSize(fileSizeOnDisk(image->filePath()), true));
    // The header reader answers 0 x 0 for a header it cannot read.
    const QSize pixels = image->fileImageSize();
    if (pixels.width() >= 1 && pixels.height() >= 1)
        m_pixelSizeRow->setValue(
            QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height()));
    // A text that does not match kExifDateForm gives an invalid date, which QLocale turns into an
    // empty string, so the row stays blank.
    if (const QSharedPointer<EXIFInformation> exif = image->cachedExifData())
        m_dateTakenRow->setValue(
            shortDateTime(QDateTime::fromString(exif->dateTaken(), kExifDateForm)));
    m_modifiedRow->setValue(shortDateTime(file.lastModified()));
    m_pathRow->setValue(file.absolutePath());
}

QString PicRoutine::shortDateTime(const QDateTime &dateTime) const
{
    return QLocale(m_services.language).toString(dateTime, QLocale::ShortFormat);
}

void PicRoutine::clear()
{
    for (PvDetailsItem *row : rows())
        row->clearValue();
}

// Works by pointer identity, so a null or foreign object gives the empty string, which onClicked
// takes as nothing to record.
QString PicRoutine::buttonWordOf(QObject *row) const
{
    if (row == m_nameRow)
        return QStringLiteral("rename");
    if (row == m_typeRow)
        return QStringLiteral("transform");
    if (row == m_diskSizeRow)
        return QStringLiteral("zip");
    if (row == m_pixelSizeRow)
        return QStringLiteral("resize");
    if (row == m_pathRow)
        return QStringLiteral("openfile");
    return QString();
}

void PicRoutine::onClicked()
{
    const PvPicInfoWidget *window = PvPicInfoWidget::windowOfPage(this);
    // sender() is the row, not the button inside it, because the row sends on the button's click
    // as its own signal.
    const QString button = buttonWordOf(sender());
    if (!window || button.isEmpty())
        return;
    m_services.events.reportPicInfoPanelEvent(window->telemetryEntryName(), QStringLiteral("click"),
                                              QStringLiteral("normal"), button);
}

void PicRoutine::showEvent(QShowEvent *event)
{
    // Runs when the window appears with this tab current and again when the user switches back to
    // it, so one showing of the window can record several page shows.
    if (const PvPicInfoWidget *window = PvPicInfoWidget::windowOfPage(this))
        m_services.events.reportPicInfoPanelEvent(window->telemetryEntryName(),
                                                  QStringLiteral("show"), QStringLiteral("normal"),
                                                  QString());
    QWidget::showEvent(event);
}
