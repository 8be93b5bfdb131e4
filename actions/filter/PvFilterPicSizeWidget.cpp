/*
 * Lays out two labelled size fields in a row and fills them from the stored bounds. The
 * constructor loads them once and showEvent loads them again, overwriting what was typed. Nothing
 * is written back to the settings here: the values are read out through lowerField() and
 * upperField().
 */
#include "actions/filter/PvFilterPicSizeWidget.h"

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvSizeLimitComboxWidget.h"
#include "foundation/settings/BrowserSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

PvFilterPicSizeWidget::PvFilterPicSizeWidget(const PanelSkin &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(dpiScaled(308), dpiScaled(40));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(dpiScaled(12), dpiScaled(8), 0, 0);
    layout->setSpacing(dpiScaled(8));
    // First is the bound for "less than", second the one for "more than".
    const QPair<qint64, qint64> bounds = MultiHelper::includedPictureFileSize();
    m_lessLabel = makeLabel(QStringLiteral("PvFilterPicSizeWidget_LessLabel"), tr("less than"));
    m_lowerField = new PvSizeLimitComboxWidget(skin, bounds.first, this);
    m_moreLabel = makeLabel(QStringLiteral("PvFilterPicSizeWidget_MoreLabel"), tr("more than"));
    m_upperField = new PvSizeLimitComboxWidget(skin, bounds.second, this);
    layout->addWidget(m_lessLabel);
    layout->addWidget(m_lowerField);
    layout->addWidget(m_moreLabel);
    layout->addWidget(m_upperField);
    layout->addStretch();
    // Both labels must exist by now, as applyColours styles them without a check.
    applyColours();
}

PvFilterPicSizeWidget::~PvFilterPicSizeWidget()
{
    // Ends the registration made with the same handle in the constructor.
    unregisterSkinWidget(m_skinHandle);
}

QLabel *PvFilterPicSizeWidget::makeLabel(const QString &spyName, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setProperty("qtspyName", spyName);
    return label;
}

void PvFilterPicSizeWidget::applyColours()
{
    const QString style = m_skin.isDarkSkin()
        ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.6);}")
        : QStringLiteral("QLabel{color:#6D7582;}");
    m_lessLabel->setStyleSheet(style);
    m_moreLabel->setStyleSheet(style);
}

bool PvFilterPicSizeWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        // Consumed here, so QWidget gets only the other events.
        return true;
    }
    return QWidget::event(event);
}

void PvFilterPicSizeWidget::showEvent(QShowEvent *event)
{
    // Switching to another page and back is a new showing too, so it also drops unsaved edits.
    const QPair<qint64, qint64> bounds = MultiHelper::includedPictureFileSize();
    m_lowerField->setBytes(bounds.first);
    m_upperField->setBytes(bounds.second);
    QWidget::showEvent(event);
}
