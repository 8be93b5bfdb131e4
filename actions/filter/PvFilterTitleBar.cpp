/*
 * Builds a fixed-height line with a title on the left and a close button on the right. The bar
 * closes nothing itself: a click on the button is passed on as closeClicked, and the owner decides
 * what to do. The title colour comes from applyColours, run at the end of the constructor and
 * again on each skin change event.
 */
#include "actions/filter/PvFilterTitleBar.h"

#include "actions/filter/PanelSkin.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

PvFilterTitleBar::PvFilterTitleBar(const PanelSkin &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    // Registered for as long as the widget lives; the destructor hands the handle back.
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(dpiScaled(52));
    QFont font;
    font.setPixelSize(dpiScaled(14));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(16), 0, dpiScaled(16), 0);
    layout->setSpacing(0);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setProperty("qtspyName", QStringLiteral("PvFilterTitleBar_TitleLabel"));
    m_titleLabel->setFont(font);
    m_titleLabel->setText(tr("picture filter setting"));
    const QSize icon(dpiScaled(16), dpiScaled(16));
    m_closeButton = new KSvgPushButton("outWndClose", icon, 1, this);
    m_closeButton->setBorderWidth(0);
    m_closeButton->setSkinOption("OutTitleBarClose");
    m_closeButton->setFixedSize(dpiScaled(24), dpiScaled(24));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setStyleMetrics(dpiScaled(4), dpiScaled(4));
    m_closeButton->setProperty("qtspyName", QStringLiteral("PvFilterTitleBar_CloseBtn"));
    // Signal to signal, so no slot is needed in between.
    connect(m_closeButton, &KSvgPushButton::clicked, this, &PvFilterTitleBar::closeClicked);
    layout->addWidget(m_titleLabel);
    // The stretch takes the spare width and pushes the button to the right margin.
    layout->addStretch();
    layout->addWidget(m_closeButton);
    applyColours();
}

PvFilterTitleBar::~PvFilterTitleBar()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvFilterTitleBar::applyColours()
{
    // Only the title is coloured here; the button has its own skin option.
    m_titleLabel->setStyleSheet(m_skin.isDarkSkin()
                                    ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.9);}")
                                    : QStringLiteral("QLabel{color:#111317;}"));
}

bool PvFilterTitleBar::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        return true;
    }
    return QWidget::event(event);
}
