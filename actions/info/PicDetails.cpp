/*
 * Builds a fixed column of name and value rows once and afterwards changes only the values.
 * updateImageInfo empties the rows, asks the picture for its EXIF record and writes each fact into
 * its row, the camera and lens names as they are and the rest through ExifValueTexts. The rows are
 * found by position, so the Row enum and the list of names in initView have to stay in the same
 * order. Showing the page reports a usage event when it sits in the information window.
 */
#include "actions/info/PicDetails.h"

#include "actions/info/ExifValueTexts.h"
#include "actions/info/PicInfoEvents.h"
#include "actions/info/PicInfoServices.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvPicInfoWidget.h"
#include "image/model/EXIFInformation.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PCommonScrollArea.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kTopMargin = 8;
constexpr int kRowSpacing = 8;

// Each value is an index into m_rows and must match the place of its name in initView: Iso is 7
// and "ISO" is the eighth name. An entry added to only one of the two lists would put later values
// under the wrong names.
enum Row {
    CameraMaker,
    CameraModel,
    LensModel,
    FNumber,
    MaxAperture,
    ExposureTime,
    ExposureBias,
    Iso,
    FocalLength,
    MeteringMode,
    FlashMode,
    WhiteBalance,
    LightSource,
    ExposureProgram,
};

} // namespace

// Only a reference to the services is kept, so the struct itself, not just what it refers to, must
// outlive the page.
PicDetails::PicDetails(const PicInfoServices &services, QWidget *parent)
    : SkinWidget(parent)
    , m_services(services)
{
    initView();
}

void PicDetails::initView()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_scrollArea = new PCommonScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->horizontalScrollBar()->hide();
    // Lets the scroll area resize the content to its viewport; otherwise the rows would not follow
    // the width of the page.
    m_scrollArea->setWidgetResizable(true);

    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    outer->setContentsMargins(0, dpiScaled(kTopMargin), 0, 0);
    outer->setSpacing(0);

    auto *rowLayout = new QVBoxLayout;
    rowLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(dpiScaled(kRowSpacing));
    const QStringList names {
        tr("CameraMaker"), tr("CameraModel"),    tr("LensModel"),    tr("FNumber"),
        tr("MaxAperture"), tr("ExposuerTime"),   tr("ExposureBias"), tr("ISO"),
        tr("FocalLength"), tr("MeteringMode"),   tr("FlashMode"),    tr("WhiteBalance"),
        tr("LightSource"), tr("ExposureProgram")
    };
    for (const QString &name : names) {
        auto *row = new PvDetailsItem(name, this);
        m_rows << row;
        rowLayout->addWidget(row);
    }
    auto *content = new QWidget(this);
    // The rows were created as children of the page; installing their layout here moves them to
    // the content widget, which the scroll area then owns.
    content->setLayout(rowLayout);
    m_scrollArea->setWidget(content);
    outer->addWidget(m_scrollArea);
    applySkin();
}

void PicDetails::updateImageInfo(const QSharedPointer<ImageWrapper> &image)
{
    // Done before the checks, so a null picture or one without an EXIF record leaves empty rows
    // and not the values of the picture before.
    clear();
    const QSharedPointer<EXIFInformation> exif
        = image ? image->cachedExifData() : QSharedPointer<EXIFInformation>();
    if (!exif)
        return;
    m_rows[CameraMaker]->setValue(exif->cameraMaker());
    m_rows[CameraModel]->setValue(exif->cameraModel());
    m_rows[LensModel]->setValue(exif->lensModel());
    m_rows[FNumber]->setValue(ExifValueTexts::fNumber(exif->fNumber()));
    m_rows[MaxAperture]->setValue(ExifValueTexts::maxAperture(exif->apertureValue()));
    m_rows[ExposureTime]->setValue(ExifValueTexts::exposureTime(exif->exposureTime()));
    m_rows[ExposureBias]->setValue(ExifValueTexts::exposureBias(exif->exposureBias()));
    m_rows[Iso]->setValue(ExifValueTexts::isoSpeed(exif->isoSpeed()));
    m_rows[FocalLength]->setValue(ExifValueTexts::focalLength(exif->focalLength()));
    m_rows[MeteringMode]->setValue(ExifValueTexts::meteringMode(exif->meteringMode()));
    setFlashValue(exif->flash());
    m_rows[WhiteBalance]->setValue(ExifValueTexts::whiteBalance(exif->whiteBalance()));
    m_rows[LightSource]->setValue(ExifValueTexts::lightSource(exif->lightSource()));
    m_rows[ExposureProgram]->setValue(ExifValueTexts::exposureProgram(exif->exposureProgram()));
}

void PicDetails::setFlashValue(quint16 flash)
{
    m_rows[FlashMode]->setValue(ExifValueTexts::flash(flash));
}

void PicDetails::clear()
{
    // qAsConst keeps the loop from detaching the list, which would copy it whenever a caller still
    // holds the one from rows().
    for (PvDetailsItem *row : qAsConst(m_rows))
        row->clearValue();
}

void PicDetails::applySkin()
{
    // The check covers a call made before initView has created the scroll area.
    if (m_scrollArea)
        m_scrollArea->applySkinStyle();
}

void PicDetails::showEvent(QShowEvent *event)
{
    // Outside the information window there is no entry name to report under, so the event is
    // skipped, but the base class still gets the show event.
    if (const PvPicInfoWidget *window = PvPicInfoWidget::windowOfPage(this))
        m_services.events.reportPicInfoPanelEvent(window->telemetryEntryName(),
                                                  QStringLiteral("show"), QStringLiteral("more"),
                                                  QString());
    SkinWidget::showEvent(event);
}
