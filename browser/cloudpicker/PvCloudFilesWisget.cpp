/*
 * Stacks the picture grid and an empty page and shows one of them at a time. The grid's sigNoImage
 * switches to the empty page and tells the dialog to disable its ok button; nothing here switches
 * back by itself, so the owner calls showGridPage before a new listing. The owner also enables the
 * button again, since showGridPage leaves it alone.
 */
#include "browser/cloudpicker/PvCloudFilesWisget.h"

#include "actions/filter/PanelSkin.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "platform/suite/DpiScale.h"

#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariant>

namespace {
// Both indices follow the order in which the constructor adds the pages to the stack; changing one
// means changing the other.
constexpr int kGridPage = 0;
constexpr int kEmptyPage = 1;
} // namespace

PvCloudFilesWisget::PvCloudFilesWisget(const PanelSkin &skin, const GridServices &services,
                                       QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    // Set before the grid is made, whose size is computed from width() and height(): 626 by 306 at
    // scale 1.
    setFixedSize(dpiScaled(650), dpiScaled(330));
    m_stack = new QStackedLayout(this);
    auto *content = new QWidget(this);
    content->setProperty("qtspyName", QStringLiteral("PvMBaseWidget_ContentWidget"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contentLayout->setContentsMargins(dpiScaled(24), dpiScaled(24), dpiScaled(4), 0);
    contentLayout->setSpacing(0);
    m_grid = new PvMultiPhotoArea(services, content, true);
    m_grid->setFixedSize(width() - dpiScaled(24), height() - dpiScaled(24));
    connect(m_grid, &PvMultiPhotoArea::sigNoImage, this, &PvCloudFilesWisget::onNoImage);
    contentLayout->addWidget(m_grid);
    m_stack->addWidget(content);

    auto *empty = new QWidget(this);
    empty->setProperty("qtspyName", QStringLiteral("PvMBaseWidget_BtnWidget"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    emptyLayout->setSpacing(0);
    auto *noImage = new PvNoImageLabel(empty);
    noImage->setMode(0);
    emptyLayout->addWidget(noImage);
    m_stack->addWidget(empty);
}

PvCloudFilesWisget::~PvCloudFilesWisget() = default;

void PvCloudFilesWisget::showGridPage()
{
    if (m_stack->currentIndex() != kGridPage)
        m_stack->setCurrentIndex(kGridPage);
}

void PvCloudFilesWisget::onNoImage()
{
    if (m_stack->currentIndex() != kEmptyPage)
        m_stack->setCurrentIndex(kEmptyPage);
    // Sent even when the empty page is already showing, because the button may have been enabled
    // since.
    emit setOkBtnEnable(false);
}

void PvCloudFilesWisget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The skin is asked on each paint, so no colour kept here can go stale.
    painter.setBrush(m_skin.colour("LumigridCommon", "background"));
    const qreal radius = dpiScaled(8);
    painter.drawRoundedRect(rect(), radius, radius);
}
