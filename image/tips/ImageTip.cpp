/*
 * Shows a short-lived tip, a text in a rounded box or a picture, over a host widget that lends its
 * surface. showTip() stores what to show and sets up the animation, whose frames make the host
 * repaint; the host's painting is then expected to come back through paint(). The place of the tip
 * is worked out anew from the host's current size, the text and the kind, so no caller has to
 * report a resize.
 */
#include "image/tips/ImageTip.h"

#include "image/tips/TipAnimationManager.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/KSkinResourceLoader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {
// These lengths are unscaled and go through dpiScaled() where they are used.
constexpr int kTextPadding = 28;
constexpr int kLineBoxHeight = 34;
constexpr int kHostMargin = 12;
constexpr double kVerticalPlace = 0.525;

// These kinds get a box of fixed height, as wide as their text, with no limit set by the host.
// TextKind wraps instead.
bool isLineKind(int kind)
{
    return kind == 0 || kind == 4 || kind == 5 || kind == 6;
}

bool isTextKind(int kind)
{
    return isLineKind(kind) || kind == ImageTip::TextKind;
}
} // namespace

ImageTip::ImageTip(QWidget *host, const PhotoOptionRoot &skinTable,
                   skin::KSkinResourceLoader &pictures)
    : QObject(host)
    , m_host(host)
    , m_skinTable(skinTable)
    , m_pictures(pictures)
    , m_animation(new TipAnimationManager(this))
{
    connect(this, &ImageTip::onUpdate, host, qOverload<>(&QWidget::update));
    connect(m_animation, &TipAnimationManager::updateFrame, this, &ImageTip::onFrameUpdate);
}

QFont ImageTip::tipFont() const
{
    QFont font;
    font.setPixelSize(dpiScaled(13));
    return font;
}

// For the picture kinds this also loads m_icon, which paint() draws, so it has to run before the
// drawing. An unknown kind gives an invalid size.
QSize ImageTip::tipSize()
{
    const QFontMetrics metrics(tipFont());
    const int textWidth = metrics.horizontalAdvance(m_text) + dpiScaled(kTextPadding);
    if (isLineKind(m_kind))
        return QSize(textWidth, dpiScaled(kLineBoxHeight));
    if (m_kind == TextKind) {
        const int width = qMin(textWidth, m_host->width() - 2 * dpiScaled(kHostMargin));
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const int wrapped = metrics.boundingRect(QRect(0, 0, width, 0), flags, m_text).height();
        // One line measured the same way, so that a text of one line gets the one-line box.
        const int line
            = metrics.boundingRect(QRect(0, 0, width, 0), flags, QStringLiteral("X")).height();
        // The box grows by the height of the extra lines. With a line of 17 and a box of 34, three
        // lines measure 51 and give 51 + 34 - 17 = 68, while one line gives 34.
        const int height
            = qMax(dpiScaled(kLineBoxHeight), wrapped + dpiScaled(kLineBoxHeight) - line);
        return QSize(width, height);
    }
    if (m_kind == WheelPictureKind || m_kind == KeyPictureKind) {
        m_icon = m_pictures.pixmap(m_kind == WheelPictureKind ? QStringLiteral("altWheelTip")
                                                              : QStringLiteral("altKeyTip"));
        // A picture of 200x100 pixels with a ratio of 2 takes up 100x50 on the widget. A missing
        // one gives 0x0, which makes an invalid rectangle that paint() skips.
        return m_icon.isNull() ? QSize(0, 0) : m_icon.size() / m_icon.devicePixelRatio();
    }
    return QSize();
}

void ImageTip::updateTipRect()
{
    const QSize size = tipSize();
    if (!size.isValid()) {
        m_tipRect = QRect();
        return;
    }
    const int x = (m_host->width() - size.width()) / 2;
    // Puts the tip a little below the middle: a tip 34 high in a host 734 high starts at 367
    // instead of 350.
    const int y = int((m_host->height() - size.height()) * kVerticalPlace);
    m_tipRect = QRect(QPoint(x, y), size);
}

void ImageTip::showTip(int kind, const QString &text, bool startTimer, int fadeTime, int holdTime)
{
    m_opacity = 1.0f;
    m_text = text;
    m_kind = kind;
    m_animation->reset(fadeTime, holdTime);
    // A tip already showing is not placed again here; paint() does that and picks up the new text
    // and kind at the next repaint.
    if (!m_showing) {
        m_showing = true;
        updateTipRect();
        m_host->update();
        emit onUpdate();
    }
    if (startTimer)
        m_animation->restart();
}

void ImageTip::showTextTip(const QString &text, bool startTimer, int fadeTime, int holdTime)
{
    showTip(TextKind, text, startTimer, fadeTime, holdTime);
}

void ImageTip::stopTip()
{
    if (!m_showing)
        return;
    m_showing = false;
    m_opacity = 0.0f;
    m_animation->stop();
    updateTipRect();
    m_host->update();
    emit onUpdate();
}

void ImageTip::onFrameUpdate()
{
    updateTipRect();
    m_host->update();
    emit onUpdate();
}

void ImageTip::paint(QPainter *painter, const QRect &)
{
    // Done on each paint, because the host may have been resized since the last one.
    updateTipRect();
    if (!m_showing || !m_tipRect.isValid())
        return;
    const PhotoOptionZqToast *toast = m_skinTable.zqToast();
    const double fade = m_animation->fadeOpacity();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(toast->bd(), 1));
    painter->setOpacity(m_opacity * fade);
    if (isTextKind(m_kind)) {
        painter->setBrush(toast->bg());
        const int radius = dpiScaled(6);
        painter->drawRoundedRect(m_tipRect, radius, radius, Qt::AbsoluteSize);
        painter->setFont(tipFont());
        painter->setPen(toast->tx());
        painter->setOpacity(fade);
        painter->drawText(m_tipRect, Qt::AlignCenter | Qt::TextWordWrap, m_text);
    } else if (!m_icon.isNull()) {
        painter->drawPixmap(m_tipRect, m_icon);
    }
    painter->restore();
}
