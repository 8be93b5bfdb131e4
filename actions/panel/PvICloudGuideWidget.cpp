/*
 * Builds a scrolling guide page once, in the constructor, and afterwards only adjusts it.
 * buildPage puts a content widget of fixed height into a scroll area and buildColumn fills it from
 * top to bottom with the title, the step labels and the pictures. resizeEvent then fits the side
 * margins, the content width and the vertical scroll bar to the page's new size. applySkin colours
 * the finished widgets, so it has to run after buildPage and runs again on each skin change event.
 */
#include "actions/panel/PvICloudGuideWidget.h"

#include "actions/panel/PvStepTitleLabel.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 678;
// The column with a side margin on both sides: 678 + 2 * 20 = 718. It is only the starting width,
// since resizeEvent replaces it with the page's own.
constexpr int kContentWidth = 718;
// The column's full height: below it the page scrolls.
constexpr int kContentHeight = 862;
constexpr int kTopMargin = 32;
constexpr int kSideMargin = 20;
constexpr int kTitleFontPixelSize = 20;
constexpr int kTitleWidth = 365;
// The step pictures are drawn as SVG, so they are rendered at the label's size and never
// scaled from a bitmap; the style code leaves their colours as drawn.
constexpr int kPictureIconMode = 6;

} // namespace

PvICloudGuideWidget::PvICloudGuideWidget(QWidget *parent)
    : QWidget(parent)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    buildPage();
    applySkin();
}

PvICloudGuideWidget::~PvICloudGuideWidget()
{
    // Pairs with registerSkinWidget in the constructor, so that the handle does not outlive the
    // widget.
    unregisterSkinWidget(m_skinHandle);
}

// Steps count from 1 while the array counts from 0: step 3 gives m_steps[2], and 0 or 4 gives
// nullptr.
PvStepTitleLabel *PvICloudGuideWidget::stepTitle(int step) const
{
    return step >= 1 && step <= 3 ? m_steps[step - 1] : nullptr;
}

void PvICloudGuideWidget::buildPage()
{
    m_scrollArea = new PScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->setMinimumHeight(dpiScaled(50));
    // Both bars start hidden; resizeEvent shows the vertical one when the page is too low for the
    // column.
    m_scrollArea->verticalScrollBar()->hide();
    m_scrollArea->horizontalScrollBar()->hide();
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);

    m_contentWidget = new PScrollAreaWidget(m_scrollArea);
    m_contentWidget->setFixedSize(dpiScaled(kContentWidth), dpiScaled(kContentHeight));
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setContentsMargins(dpiScaled(kSideMargin), dpiScaled(kTopMargin),
                                        dpiScaled(kSideMargin), 0);
    m_contentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLayout->setSpacing(0);
    buildColumn();
    m_scrollArea->setWidget(m_contentWidget);

    auto *pageLayout = new QHBoxLayout(this);
    // The right margin keeps the scroll area, and with it the vertical bar, a little off the
    // page's edge.
    pageLayout->setContentsMargins(0, 0, dpiScaled(4), 0);
    pageLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_scrollArea);
}

void PvICloudGuideWidget::buildColumn()
{
    QFont titleFont;
    titleFont.setPixelSize(dpiScaled(kTitleFontPixelSize));
    titleFont.setBold(true);
    m_titleLabel = new QLabel(tr("How do you view your iCloud photos"), m_contentWidget);
    m_titleLabel->setProperty("qtspyName", QStringLiteral("PvICloudGuideWidget_TitleLabel"));
    // 365 holds the title in the face it was measured for; the face fontconfig picks instead
    // may be wider, and the title is never cut.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(m_titleLabel->text());
    m_titleLabel->setFixedSize(qMax(dpiScaled(kTitleWidth), titleWidth), dpiScaled(28));
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    for (int step = 1; step <= 3; ++step)
        m_steps[step - 1] = new PvStepTitleLabel(step, m_contentWidget);

    // Unscaled, the top margin, rows and gaps add up to 32 + 28 + 28 + 30 + 28 + 320 + 50 + 30 +
    // 16 + 220 + 40 + 30 = 852, which fits the 862 of kContentHeight. The content widget's height
    // is fixed, so a row or gap added here needs that constant raised too.
    m_contentLayout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    m_contentLayout->addSpacing(dpiScaled(28));
    m_contentLayout->addWidget(m_steps[0]);
    m_contentLayout->addSpacing(dpiScaled(28));
    m_contentLayout->addWidget(stepPicture(QStringLiteral("background/step1"), kColumnWidth, 320));
    m_contentLayout->addSpacing(dpiScaled(50));
    m_contentLayout->addWidget(m_steps[1]);
    m_contentLayout->addSpacing(dpiScaled(16));
    m_contentLayout->addWidget(stepPicture(QStringLiteral("background/step2"), kColumnWidth, 220));
    m_contentLayout->addSpacing(dpiScaled(40));
    m_contentLayout->addWidget(m_steps[2]);
}

// Takes unscaled sizes and scales them once here, so callers must not pass scaled values. The
// content widget owns the label.
QLabel *PvICloudGuideWidget::stepPicture(const QString &name, int width, int height)
{
    auto *label = new QLabel(m_contentWidget);
    const QSize size(dpiScaled(width), dpiScaled(height));
    label->setFixedSize(size);
    label->setPixmap(skinPoolIcon(name, size, kPictureIconMode).pixmap(size));
    return label;
}

bool PvICloudGuideWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QWidget::event(event);
}

void PvICloudGuideWidget::resizeEvent(QResizeEvent *event)
{
    const int width = event->size().width();
    const int height = event->size().height();
    if (m_contentLayout) {
        // Splits what the column leaves over into two equal margins: unscaled, a page 1000 wide
        // gives (1000 - 678) / 2 = 161 a side, and one 718 wide gives the usual 20.
        const int side = static_cast<int>((width - dpiScaled(kColumnWidth)) * 0.5);
        m_contentLayout->setContentsMargins(side, dpiScaled(kTopMargin), side, 0);
    }
    if (m_scrollArea) {
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        const bool columnTooHigh = height < dpiScaled(kContentHeight);
        // isHidden tells whether the bar itself was hidden, even while the page is not on screen
        // yet; isVisible would be false then for a shown bar too.
        if (columnTooHigh && bar->isHidden())
            bar->show();
        else if (!columnTooHigh && !bar->isHidden())
            bar->hide();
    }
    // The margins above are worked out for the page's full width, so the content must be as wide:
    // 161 + 678 + 161 = 1000.
    if (m_contentWidget)
        m_contentWidget->setFixedWidth(width);
    QWidget::resizeEvent(event);
}

void PvICloudGuideWidget::applySkin()
{
    const bool dark = SkinTileHost::isDarkSkin();
    m_titleLabel->setStyleSheet(dark ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 90%)}")
                                     : QStringLiteral("QLabel{color:#111317}"));
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(dark, 1));
}
