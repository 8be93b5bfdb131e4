/*
 * Shows a translucent pill with a text and a cancel link, and reports a click on the link through
 * one of two cancel signals. setOperation() and setWaitingKey() each set the text and record which
 * form is active; the form set last decides which overload onCancel() emits. Painting and the
 * window mask share one outline function, so the visible shape and the clipped shape agree.
 */
#include "browser/overlays/PvButtonTipsWidget.h"

#include "platform/suite/DpiScale.h"
#include "platform/window/Compositing.h"
#include "skin/widgets/PvPhotoTipsLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

namespace {
constexpr int kLinkScheme = 2;
// Half the fixed height of 36, so the ends are half circles: 18 + 18 = 36 before scaling.
constexpr int kCornerRadius = 18;

QPainterPath roundedOutline(const QRect &rect)
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addRoundedRect(rect, dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    return outline;
}
} // namespace

PvButtonTipsWidget::PvButtonTipsWidget(QWidget *parent)
    : PvBaseDialog(parent)
{
    setFixedHeight(dpiScaled(36));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(dpiScaled(27), dpiScaled(7), dpiScaled(27), dpiScaled(7));
    layout->setSpacing(dpiScaled(14));

    QFont tipFont = font();
    tipFont.setPixelSize(dpiScaled(12));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);

    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("PvPaintRectWidget_TextLabel"));
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvPaintRectWidget_TextLabel"));
    m_textLabel->setFixedHeight(dpiScaled(22));
    m_textLabel->setFont(tipFont);
    m_textLabel->setPalette(colours);
    m_textLabel->setAlignment(Qt::AlignCenter);

    auto *cancelLink = new PvPhotoTipsLabel(this, kLinkScheme);
    cancelLink->setFixedHeight(dpiScaled(22));
    QFont linkFont = tipFont;
    linkFont.setUnderline(true);
    cancelLink->setFont(linkFont);
    cancelLink->setText(tr("cancle"));
    connect(cancelLink, &PvPhotoTipsLabel::clicked, this, &PvButtonTipsWidget::onCancel);

    layout->addWidget(m_textLabel);
    layout->addWidget(cancelLink);
}

void PvButtonTipsWidget::setOperation(bool pasting)
{
    if (!m_textLabel)
        return;
    // m_key keeps its old value here; waitingKey() hides it by testing m_keyed.
    m_keyed = false;
    m_textLabel->setText(pasting ? tr("pasting") : tr("deleting"));
    m_pasting = pasting;
}

void PvButtonTipsWidget::setWaitingKey(const QString &key, const QString &text)
{
    if (!m_textLabel)
        return;
    m_keyed = true;
    m_key = key;
    m_textLabel->setText(text);
}

void PvButtonTipsWidget::onCancel()
{
    // The tip is hidden before the signal goes out, so directly connected slots run with it
    // already gone. The argument's type, QString or bool, picks the overload.
    hide();
    if (m_keyed)
        emit cancel(m_key);
    else
        emit cancel(m_pasting);
}

void PvButtonTipsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    // Alpha 153 of 255 is 60% black; the translucent background leaves the corners outside the
    // path clear.
    painter.fillPath(roundedOutline(rect()), QColor(0, 0, 0, 153));
}

void PvButtonTipsWidget::showEvent(QShowEvent *event)
{
    setPlaceOnShow(true);
    PvBaseDialog::showEvent(event);
    // Without a compositor the translucent corners would show black: the window keeps to its
    // rounded outline instead.
    if (!platform::isCompositingActive())
        setMask(QRegion(roundedOutline(rect()).toFillPolygon().toPolygon()));
}
