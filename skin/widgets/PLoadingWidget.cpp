/*
 * Shows an icon that turns in place by redrawing it at a new angle on a timer. The constructor
 * fixes the size, builds the icon and the optional text label, and connects the timer without
 * starting it. The show event starts the timer and the hide event stops it, so a hidden widget
 * costs no redraws. Each tick advances the angle and hands a fresh frame to the icon label.
 */
#include "skin/widgets/PLoadingWidget.h"

#include "platform/suite/DpiScale.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/SkinIcons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 32;
constexpr int kTextHeight = 22;
// The sum of icon, gap and text line, 32 + 12 + 22 = 66; a change to one of them has to be made
// here too.
constexpr int kHeightWithText = 66;
constexpr int kTextSpacing = 12;
constexpr int kFontPixelSize = 14;
// A full turn takes 360 / 6 = 60 steps of 16 ms, about 960 ms.
constexpr int kStepDegrees = 6;
constexpr int kStepMilliseconds = 16;

} // namespace

PLoadingWidget::PLoadingWidget(QWidget *parent, const QString &text, bool keepDefaultColour)
    : QWidget(parent)
    , m_keepDefaultColour(keepDefaultColour)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont textFont = font();
    textFont.setPixelSize(dpiScaled(kFontPixelSize));
    setFont(textFont);

    const int iconSize = dpiScaled(kIconSize);
    const int textWidth = QFontMetrics(textFont).horizontalAdvance(text);
    if (text.isEmpty())
        setFixedSize(iconSize, iconSize);
    else
        setFixedSize(textWidth, dpiScaled(kHeightWithText));

    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);

    // Kept unturned as the source of every frame: turning the previous frame again would blur the
    // icon more at each step.
    m_pixmap = primaryColourIcon(QStringLiteral("loading"), QSize(iconSize, iconSize))
                   .pixmap(QSize(iconSize, iconSize), QIcon::Normal, QIcon::Off);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setProperty("qtspyName", QStringLiteral("PvLoadingWidget_IconLabel"));
    m_iconLabel->setFixedSize(iconSize, iconSize);
    m_iconLabel->setPixmap(m_pixmap);
    layout->addWidget(m_iconLabel, 0, Qt::AlignCenter);

    if (!text.isEmpty()) {
        m_textLabel = new QLabel(this);
        m_textLabel->setProperty("qtspyName", QStringLiteral("PvLoadingWidget_TextLabel"));
        m_textLabel->setFixedSize(textWidth, dpiScaled(kTextHeight));
        m_textLabel->setFont(textFont);
        m_textLabel->setText(text);
        const bool lightText = SkinTileHost::isDarkSkin() && !m_keepDefaultColour;
        m_textLabel->setStyleSheet(lightText
                                       ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 60%)}")
                                       : QStringLiteral("QLabel{color:#6D7582}"));
        layout->addSpacing(dpiScaled(kTextSpacing));
        layout->addWidget(m_textLabel);
    }

    connect(&m_timer, &QTimer::timeout, this, &PLoadingWidget::onTimeout);
}

void PLoadingWidget::showEvent(QShowEvent *event)
{
    // The first frame drawn after a show is at 6 degrees, since a tick advances the angle before
    // it draws.
    m_angle = 0;
    m_timer.start(kStepMilliseconds);
    QWidget::showEvent(event);
}

void PLoadingWidget::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void PLoadingWidget::onTimeout()
{
    if (!m_iconLabel) {
        m_timer.stop();
        return;
    }
    // Stays within 0 to 359: 354 + 6 wraps to 0.
    m_angle = (m_angle + kStepDegrees) % 360;

    const int size = dpiScaled(kIconSize);
    QImage frame(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A new QImage holds uninitialised memory. Source mode overwrites it with transparent pixels;
    // the default mode would blend the transparent colour in and leave the memory as it was.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(frame.rect(), Qt::transparent);
    const int centreX = frame.width() / 2;
    const int centreY = frame.height() / 2;
    // The painter applies the last of these calls first: a point is shifted so that the centre
    // lies at the origin, rotated, then shifted back. Without the shifts the icon would swing
    // around its top left corner.
    painter.translate(centreX, centreY);
    painter.rotate(m_angle);
    painter.translate(-centreX, -centreY);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.drawPixmap(0, 0, m_pixmap);
    painter.end();
    m_iconLabel->setPixmap(QPixmap::fromImage(frame));
}
