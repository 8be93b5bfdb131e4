/*
 * Gives its subclasses a frameless, see-through dialog with a rounded card and a soft shadow
 * painted inside its own bounds. It centres itself over the parent's window when shown, passes
 * skin changes on to updateSkin, and ends with 0 for close, 1 for OK or 2 for cancel. Title and
 * buttons are optional: a subclass creates those it wants, and the setters skip the rest.
 */
#include "actions/dialogs/PvBaseTipsWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

constexpr int kShadowWidth = 8;
constexpr int kCornerRadius = 12;
constexpr double kShadowOpacityStep = 0.05;

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

PvBaseTipsWidget::PvBaseTipsWidget(QWidget *parent, bool validateOnOk)
    : PvBaseDialog(parent)
    , m_validateOnOk(validateOnOk)
{
    // Does not call updateSkin: a virtual call from here would not reach the subclass, which has
    // to colour its own widgets once they are built.
    registerSkinWidget(m_skinHandle, this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

PvBaseTipsWidget::~PvBaseTipsWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvBaseTipsWidget::setTitle(const QString &text)
{
    if (m_titleLabel)
        m_titleLabel->setText(text);
}

void PvBaseTipsWidget::setButtonTexts(const QString &okText, const QString &cancelText)
{
    // An empty text keeps the button's present caption, so a caller can change just one of the
    // two.
    if (m_okButton && !okText.isEmpty())
        m_okButton->setText(okText);
    if (m_cancelButton && !cancelText.isEmpty())
        m_cancelButton->setText(cancelText);
}

int PvBaseTipsWidget::shadowWidth() const
{
    return dpiScaled(kShadowWidth);
}

void PvBaseTipsWidget::onCloseClicked()
{
    done(0);
    close();
}

void PvBaseTipsWidget::onOkClicked()
{
    // A failed check leaves the dialog open. The checkInput here accepts everything, so the flag
    // matters only to a subclass that overrides it.
    if (m_validateOnOk && !checkInput(true))
        return;
    done(1);
    close();
}

void PvBaseTipsWidget::onCancelClicked()
{
    done(2);
    close();
}

bool PvBaseTipsWidget::checkInput(bool)
{
    return true;
}

bool PvBaseTipsWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        updateSkin();
        return true;
    }
    // Goes straight to QWidget, so any event handling of the dialog classes in between is
    // bypassed.
    return QWidget::event(event);
}

void PvBaseTipsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = dpiScaled(kCornerRadius);
    const int inset = dpiScaled(kShadowWidth);
    painter.save();
    painter.setPen(DialogColours::colour("LumigridTipsWidget", "bd"));
    painter.setBrush(DialogColours::colour("LumigridTipsWidget", "bg"));
    painter.drawPath(roundedPath(rect().adjusted(inset, inset, -inset, -inset), radius));
    painter.restore();
    paintShadowRings(painter, radius);
}

// Rings from the card's edge outward, each fainter than the last.
void PvBaseTipsWidget::paintShadowRings(QPainter &painter, int radius)
{
    const int shadow = dpiScaled(kShadowWidth);
    painter.setPen(DialogColours::colour("LumigridTipsWidget", "shadow"));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < shadow; ++i) {
        const qreal step = dpiScaled(i);
        const qreal d = shadow - step;
        // With a shadow of 8 at a scale of 1, step 0 gives 8 * 0.05 = 0.4 on the card's edge and
        // step 4 gives (8 - 4.8) * 0.05 = 0.16. At step 7 the value is below zero, which QPainter
        // treats as 0, so the outermost ring leaves no mark.
        painter.setOpacity((shadow - 1.2 * step) * kShadowOpacityStep);
        painter.drawPath(
            roundedPath(QRectF(d, d, width() - 2 * d, height() - 2 * d), step + radius));
    }
}

// The dialog base's own placement is skipped; the dialog still appears over its parent, where
// a dialog is expected, and not wherever the window system puts a new window.
void PvBaseTipsWidget::showEvent(QShowEvent *event)
{
    placeOverParent();
    setPlaceOnShow(false);
    PvBaseDialog::showEvent(event);
}

void PvBaseTipsWidget::placeOverParent()
{
    const QWidget *parent = parentWidget() ? parentWidget()->window() : nullptr;
    // move() sets WA_Moved, so a dialog placed earlier, here or by its creator, keeps its position
    // when shown again.
    if (!parent || testAttribute(Qt::WA_Moved))
        return;
    const QRect over(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    // For a parent at (100, 100) of 800 by 600, the integer centre is (499, 399), and a dialog of
    // 476 by 236 goes to (261, 281).
    move(over.center() - QPoint(width() / 2, height() / 2));
}

void PvBaseTipsWidget::addTitleRow(QVBoxLayout *main, const QMargins &margins, const QString &title,
                                   const QString &closeSpyName)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margins);
    row->setSpacing(0);
    // Kept in the member so that setTitle works from here on; before this call it changes nothing.
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setFixedHeight(dpiScaled(28));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFont(pixelFont(font(), 20));
    auto *close = new KSvgPushButton("close", QSize(dpiScaled(16), dpiScaled(16)), 10, this);
    close->setFocusPolicy(Qt::NoFocus);
    close->setSkinOption("PushButtonNoBg");
    close->setFixedSize(dpiScaled(16), dpiScaled(16));
    close->setProperty("qtspyName", closeSpyName);
    connect(close, &QPushButton::clicked, this, &PvBaseTipsWidget::onCloseClicked);
    row->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    row->addWidget(close, 1, Qt::AlignRight);
    row->addStretch();
    main->addLayout(row);
}

// Takes the size before DPI scaling, so callers must not scale it themselves. Family and weight
// come from the base font.
QFont PvBaseTipsWidget::pixelFont(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(dpiScaled(pixels));
    return font;
}
