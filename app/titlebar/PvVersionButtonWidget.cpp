/*
 * Lays out three small checkable buttons in a column on a rounded, skin-coloured background. An
 * exclusive button group numbers them from 0 and turns a click into buttonClicked with that
 * number, which the version-changes panel uses as its page index.
 */
#include "app/titlebar/PvVersionButtonWidget.h"

#include "app/application/PhotoSkinHost.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QButtonGroup>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariant>

PvVersionButtonWidget::PvVersionButtonWidget(PhotoSkinHost &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
    , m_group(new QButtonGroup(this))
{
    // The size is the sum of its parts before scaling: 7 + 6 + 7 = 20 across, and 9 + 3 * 6 + 2 *
    // 10 + 9 = 56 down. Another button needs a greater height.
    setFixedSize(dpiScaled(20), dpiScaled(56));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(dpiScaled(7), dpiScaled(9), dpiScaled(7), dpiScaled(9));
    layout->setSpacing(dpiScaled(10));
    layout->setAlignment(Qt::AlignCenter);
    m_group->setExclusive(true);
    for (int id = 0; id < 3; ++id) {
        auto *button = new KSvgPushButton(this);
        button->setFixedSize(dpiScaled(6), dpiScaled(6));
        button->setCheckable(true);
        button->setBorderWidth(0);
        button->setStyleMetrics(dpiScaled(3), dpiScaled(3));
        button->setSkinOption("VCPicChooseBtn");
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("qtspyName",
                            QStringLiteral("PvVersionButtonWidget_TabBtn%1").arg(id + 1));
        m_group->addButton(button, id);
        layout->addWidget(button);
    }
    // idClicked follows clicks and not setChecked, so the panel can check a button while turning
    // pages without getting buttonClicked back.
    m_group->button(0)->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, &PvVersionButtonWidget::buttonClicked);
}

PvVersionButtonWidget::~PvVersionButtonWidget() = default;

// The cast holds because the constructor adds only KSvgPushButton objects; an unknown id gives
// null.
KSvgPushButton *PvVersionButtonWidget::button(int id) const
{
    return static_cast<KSvgPushButton *>(m_group->button(id));
}

void PvVersionButtonWidget::paintEvent(QPaintEvent *)
{
    PhotoOptionRoot *root = m_skin.skinTable();
    if (!root || !root->vcPicChooseBtn())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(root->vcPicChooseBtn()->bg2());
    painter.drawRoundedRect(rect(), dpiScaled(8), dpiScaled(8));
}
