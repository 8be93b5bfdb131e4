/*
 * Paints a round number badge at the left and leaves the text to a child label beside it. The
 * constructor measures the text and fixes the widget's size to it, so text and font are settled
 * there. paintEvent replaces QLabel's own painting and draws only the badge, reading its colours
 * each time. A skin change event restyles the text label through applySkin.
 */
#include "actions/panel/PvStepTitleLabel.h"

#include "actions/dialogs/DialogColours.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariant>

namespace {

constexpr int kBadgeSize = 30;
constexpr int kFontPixelSize = 16;
// The badge's 30 plus a gap of 8, so the text starts clear of the circle.
constexpr int kTextIndent = 38;

QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(dpiScaled(pixels));
    return font;
}

} // namespace

PvStepTitleLabel::PvStepTitleLabel(int step, QWidget *parent)
    : QLabel(parent)
    , m_step(step)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const QFont font = pixelFont(kFontPixelSize);
    setFont(font);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(dpiScaled(kTextIndent), 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setSpacing(0);

    m_textLabel = new QLabel(this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvICloudAppGuide_TextLabel"));
    m_textLabel->setText(stepText());
    m_textLabel->setFont(font);
    // Measured with the same font the label uses; another font here could cut the text or leave a
    // gap.
    m_textLabel->setFixedWidth(QFontMetrics(font).horizontalAdvance(m_textLabel->text()));
    layout->addWidget(m_textLabel);

    // Unscaled, a text 200 wide gives a widget of 238 x 30, as high as the badge.
    setFixedSize(m_textLabel->width() + dpiScaled(kTextIndent), dpiScaled(kBadgeSize));
    applySkin();
}

PvStepTitleLabel::~PvStepTitleLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

// A step outside 1 to 3 has an empty text, which leaves the widget only as wide as the indent.
QString PvStepTitleLabel::stepText() const
{
    switch (m_step) {
    case 1:
        return tr("Install iCloud for Windows");
    case 2:
        return tr("Log in to iCloud for Windows and select the picture synchronization option");
    case 3:
        return tr("Open my photo album - pictures - iCloud photos again to view iCloud photos");
    default:
        return QString();
    }
}

bool PvStepTitleLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QLabel::event(event);
}

void PvStepTitleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DialogColours::colour("CloudPhoneGuide", "bg"));
    const QRect badge(0, 0, dpiScaled(kBadgeSize), dpiScaled(kBadgeSize));
    // Half the side as corner radius turns the square into a circle: 15 for a badge of 30.
    const qreal radius = badge.width() / 2.0;
    painter.drawRoundedRect(badge, radius, radius);
    // Without a valid step the circle stays, but no number is drawn in it.
    if (m_step < 1 || m_step > 3)
        return;
    // Text is drawn with the pen, which was switched off for the circle, so it has to be set again
    // before drawText.
    painter.setPen(QPen(DialogColours::colour("CloudPhoneGuide", "tx"), 1));
    // fontconfig stands in another face when this one is not installed.
    QFont number(QStringLiteral("DINPro"));
    number.setPixelSize(dpiScaled(kFontPixelSize));
    number.setBold(true);
    painter.setFont(number);
    // The zero is a fixed prefix: step 2 reads "02". This holds because the check above lets only
    // single digits through.
    painter.drawText(badge, Qt::AlignCenter, QStringLiteral("0%1").arg(m_step));
}

void PvStepTitleLabel::applySkin()
{
    m_textLabel->setStyleSheet(SkinTileHost::isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                   : QStringLiteral("QLabel{color:#333840}"));
}
