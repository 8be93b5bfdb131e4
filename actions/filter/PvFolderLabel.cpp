/*
 * Shows one folder path as a row with a shortened text, a remove button and a background that
 * appears only under the mouse. The row removes nothing itself: a click on the button leaves as
 * closeClicked for the owner to act on. The text colour is a style sheet renewed on the skin
 * event, while the hover colour is read from the skin at each hovered paint.
 */
#include "actions/filter/PvFolderLabel.h"

#include "actions/filter/PanelSkin.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariant>

PvFolderLabel::PvFolderLabel(const PanelSkin &skin, const QString &path, QWidget *parent)
    : QLabel(parent)
    , m_skin(skin)
    , m_path(path)
{
    registerSkinWidget(m_skinHandle, this);
    setFixedSize(dpiScaled(498), dpiScaled(32));
    QFont font;
    font.setPixelSize(dpiScaled(12));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(12), 0, dpiScaled(12), 0);
    layout->setSpacing(0);
    m_textLabel = new QLabel(this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvFolderLabel_TextLabel"));
    m_textLabel->setFixedSize(dpiScaled(400), dpiScaled(32));
    m_textLabel->setFont(font);
    m_textLabel->setToolTip(path);
    // Measured with the label's own font and width so that the result fits. The cut is in the
    // middle, which keeps both ends of the path readable; path() and the tool tip still give all
    // of it.
    m_textLabel->setText(QFontMetrics(font).elidedText(path, Qt::ElideMiddle, dpiScaled(400)));
    const QSize icon(dpiScaled(16), dpiScaled(16));
    m_removeButton = new KSvgPushButton("tipsCloseSmall", icon, 1, this);
    m_removeButton->setBorderWidth(0);
    m_removeButton->setSkinOption("PushButtonNoBg");
    m_removeButton->setFixedSize(icon);
    m_removeButton->setFocusPolicy(Qt::NoFocus);
    m_removeButton->setProperty("qtspyName", QStringLiteral("PvFolderLabel_CloseBtn"));
    connect(m_removeButton, &KSvgPushButton::clicked, this, &PvFolderLabel::closeClicked);
    layout->addWidget(m_textLabel);
    // The right alignment puts the button at the edge of the spare room: at scale 1, 498 less 24
    // of margins and 400 of text leaves 74 for a button 16 wide.
    layout->addWidget(m_removeButton, 1, Qt::AlignRight);
    applyColours();
}

PvFolderLabel::~PvFolderLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvFolderLabel::applyColours()
{
    m_textLabel->setStyleSheet(m_skin.isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}")
                                   : QStringLiteral("QLabel{color:#333840;}"));
}

bool PvFolderLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        return true;
    }
    return QLabel::event(event);
}

void PvFolderLabel::enterEvent(QEvent *)
{
    m_hovered = true;
    update();
}

void PvFolderLabel::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

// QLabel's own painting is not called, so a text set on this label itself would not show; the
// child label carries it.
void PvFolderLabel::paintEvent(QPaintEvent *)
{
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_skin.colour("DirListSubLabel", "bdhover"));
    const qreal radius = dpiScaled(4);
    painter.drawRoundedRect(rect(), radius, radius);
}
