/*
 * Draws a rounded panel inside a larger translucent window, whose spare band around the panel
 * gives the shadow room, and hosts the title row and the tabs. The constructor sets up the frame
 * and the shadow; initView adds the contents and must run before setPicture. Shows and the close
 * button's click are recorded here with the word of the current tab, while the tabs and the
 * general page find this window through their parents to record their own. A skin change renews
 * the colours kept in objects; painting looks its colours up anew each time.
 */
#include "actions/info/PvPicInfoWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "actions/info/PicDetails.h"
#include "actions/info/PicInfoEvents.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvDetailsTabWidget.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr int kShadowMargin = 24;
constexpr int kPanelWidth = 420;
constexpr int kPanelHeight = 580;
constexpr int kShadowOffsetY = 4;
constexpr int kShadowBlur = 24;
constexpr qreal kCornerRadius = 8;
constexpr int kTitleHeight = 22;
constexpr int kTitleFontPixelSize = 16;
constexpr int kCloseIconSize = 16;
constexpr int kCloseIconMode = 10;
constexpr int kCloseButtonSize = 28;
constexpr double kCloseCornerRadius = 6;

} // namespace

PvPicInfoWidget::PvPicInfoWidget(const PicInfoServices &services, QWidget *parent)
    : PvBaseDialog(parent)
    , m_services(services)
{
    // Paired with unregisterSkinWidget in the destructor, through the same handle.
    registerSkinWidget(m_skinHandle, this);
    // The details command places the window over the browsing view itself before showing it.
    setPlaceOnShow(false);
    m_shadowMargin = int(dpiScaled(kShadowMargin));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The layout inside has no margins of its own, so these keep the contents off the shadow band,
    // and panelRect derives the painted panel from them.
    setContentsMargins(m_shadowMargin, m_shadowMargin, m_shadowMargin, m_shadowMargin);
    // At a scale of 1 this is 420 + 48 = 468 wide and 580 + 48 = 628 high.
    setFixedSize(int(dpiScaled(kPanelWidth)) + 2 * m_shadowMargin,
                 int(dpiScaled(kPanelHeight)) + 2 * m_shadowMargin);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, dpiScaled(kShadowOffsetY));
    m_shadow->setBlurRadius(dpiScaled(kShadowBlur));
    setGraphicsEffect(m_shadow);
}

PvPicInfoWidget::~PvPicInfoWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvPicInfoWidget::initView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop | Qt::AlignVCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleLabel = new QLabel(tr("image info"), this);
    m_titleLabel->setFixedHeight(dpiScaled(kTitleHeight));
    QFont titleFont;
    titleFont.setPixelSize(dpiScaled(kTitleFontPixelSize));
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);

    const int iconSide = dpiScaled(kCloseIconSize);
    m_closeButton = new KSvgPushButton("close", QSize(iconSide, iconSide), kCloseIconMode, this);
    m_closeButton->setFixedSize(dpiScaled(kCloseButtonSize), dpiScaled(kCloseButtonSize));
    m_closeButton->setStyleMetrics(dpiScaled(kCloseCornerRadius), dpiScaled(kCloseCornerRadius));
    m_closeButton->setSkinOption("ZqIconBtn");
    m_closeButton->setProperty("qtspyName", QStringLiteral("PvPicInfoWidget_CloseBtn"));

    auto *titleRow = new QHBoxLayout;
    titleRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The 28 pixel close button is the tallest item, so at a scale of 1 the row takes 12 + 28 + 15
    // = 55 pixels and the tabs begin below that.
    titleRow->setContentsMargins(dpiScaled(24), dpiScaled(12), dpiScaled(12), dpiScaled(15));
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch();
    titleRow->addWidget(m_closeButton);

    // The tab widget and its general page keep a reference to m_services, this window's own copy,
    // and not to the constructor's argument.
    m_tabWidget = new PvDetailsTabWidget(m_services, this);
    m_tabWidget->initView();
    layout->addLayout(titleRow);
    layout->addWidget(m_tabWidget);
    connect(m_closeButton, &QPushButton::clicked, this, &PvPicInfoWidget::onClose);
    // The constructor sets no colours, so this first call gives the shadow and the title theirs.
    updateSkin();
}

// Both pages get the same picture in one go, so the hidden one is up to date when the user turns
// to it.
void PvPicInfoWidget::setPicture(const QSharedPointer<ImageWrapper> &picture)
{
    m_tabWidget->generalPage()->updateImageInfo(picture);
    m_tabWidget->exifPage()->updateImageInfo(picture);
}

PvPicInfoWidget *PvPicInfoWidget::windowOfPage(const QWidget *page)
{
    // The climb counts exact levels, so another widget put between page and window would make it
    // miss. A page not yet added to the stack still has the tab widget as its parent; the climb
    // then passes the window and gives null.
    const QWidget *stack = page->parentWidget();
    const QWidget *tabs = stack ? stack->parentWidget() : nullptr;
    return tabs ? qobject_cast<PvPicInfoWidget *>(tabs->parentWidget()) : nullptr;
}

QRect PvPicInfoWidget::panelRect() const
{
    // At a scale of 1, the margins of 24 turn the 468 by 628 window into a 420 by 580 panel at
    // (24, 24).
    return rect().marginsRemoved(contentsMargins());
}

QString PvPicInfoWidget::currentTabWord() const
{
    return m_tabWidget ? m_tabWidget->currentTabWord() : QStringLiteral("normal");
}

// Showing a window that is already visible adds no record, and hiding is not recorded here.
void PvPicInfoWidget::setVisible(bool visible)
{
    // Qt shows the pages before the window itself; the window's show is recorded first, so
    // that every showing reads as the window and then its current page.
    if (visible && !isVisible())
        m_services.events.reportPicInfoPanelEvent(telemetryEntryName(), QStringLiteral("show"),
                                                  currentTabWord(), QString());
    PvBaseDialog::setVisible(visible);
}

void PvPicInfoWidget::onClose()
{
    m_services.events.reportPicInfoPanelEvent(telemetryEntryName(), QStringLiteral("click"),
                                              currentTabWord(), QStringLiteral("close"));
    close();
}

void PvPicInfoWidget::updateSkin()
{
    m_shadow->setColor(DialogColours::colour("ZqDialog", "shadow"));
    m_shadow->update();
    // A skin change can arrive between construction and initView, when the shadow exists but the
    // title does not.
    if (!m_titleLabel)
        return;
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, DialogColours::colour("ZqDialog", "tx_primary"));
    m_titleLabel->setPalette(palette);
}

bool PvPicInfoWidget::event(QEvent *event)
{
    // The event still goes on to the base class, so its own handling is not lost.
    if (event->type() == skin::KEvent::kSkinChanged)
        updateSkin();
    return PvBaseDialog::event(event);
}

void PvPicInfoWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DialogColours::colour("ZqDialog", "bd"), 1));
    painter.setBrush(DialogColours::colour("ZqDialog", "bg2"));
    painter.drawRoundedRect(panelRect(), kCornerRadius, kCornerRadius);
}
