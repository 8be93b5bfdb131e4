/*
 * Builds and paints the frame that the overlay panels share. The work is split: the constructor
 * sets only size, transparency and shadow, and initView later creates the children, calling
 * initContent for the part in the middle. Until initView has run, the title bar and both buttons
 * are null. Cancel and the title bar close the panel directly, while OK only calls onOk, so the
 * subclass decides whether the panel closes.
 */
#include "actions/filter/PvMBaseWidget.h"

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvFilterTitleBar.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariant>

namespace {
constexpr char kOption[] = "PictureFilterSetting";
}

PvMBaseWidget::PvMBaseWidget(const PanelSkin &skin, int kind, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
    , m_shadowMargin(8)
    , m_kind(kind)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The margin is added unscaled on each side, so at scale 1 the widget is 714 by 484 around a
    // card of 698 by 468. The layout margins and the painted card use the same inset and must
    // change with it.
    setFixedSize(int(dpiScaled(698) + 2 * m_shadowMargin),
                 int(dpiScaled(468) + 2 * m_shadowMargin));
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setBlurRadius(m_shadowMargin);
    m_shadow->setOffset(1.0, 2.0);
    setGraphicsEffect(m_shadow);
    // An explicitly hidden child stays hidden when its parent is shown, so the panel waits for its
    // own show call.
    hide();
}

PvMBaseWidget::~PvMBaseWidget() = default;

void PvMBaseWidget::initView()
{
    QFont font;
    font.setPixelSize(dpiScaled(14));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int m = m_shadowMargin;
    layout->setContentsMargins(m, m, m, m);
    layout->setSpacing(0);
    m_titleBar = new PvFilterTitleBar(m_skin, this);
    connect(m_titleBar, &PvFilterTitleBar::closeClicked, this, &QWidget::close);
    layout->addWidget(m_titleBar);
    layout->addSpacing(dpiScaled(4));
    // This virtual call reaches the subclass only because initView runs from the subclass's
    // constructor; from this class's constructor it would run the empty version below.
    initContent(layout);
    auto *buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At scale 1 the row fills the card exactly: 438 + 112 + 12 + 112 + 24 = 698. A wider button
    // or gap needs a smaller left margin.
    buttons->setContentsMargins(dpiScaled(438), 0, dpiScaled(24), dpiScaled(24));
    buttons->setSpacing(dpiScaled(12));
    m_cancelButton = makeButton("PvNewTipsLeftBtn", 1, font);
    m_cancelButton->setText(tr("cancel"));
    m_cancelButton->setProperty("qtspyName", QStringLiteral("PvMBaseWidget_CancelBtn"));
    connect(m_cancelButton, &KSvgPushButton::clicked, this, &QWidget::close);
    m_okButton = makeButton("PvNewTipsRightBtn", 0, font);
    m_okButton->setProperty("qtspyName", QStringLiteral("PvMBaseWidget_SaveBtn"));
    connect(m_okButton, &KSvgPushButton::clicked, this, &PvMBaseWidget::onOk);
    m_okButton->setText(m_kind != 0 ? tr("ok") : tr("save setting"));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
}

KSvgPushButton *PvMBaseWidget::makeButton(const char *option, int spacing, const QFont &font)
{
    auto *button = new KSvgPushButton(this);
    button->setFixedSize(dpiScaled(112), dpiScaled(40));
    button->setFont(font);
    button->setSkinOption(option);
    button->setStyleMetrics(dpiScaled(4), dpiScaled(4));
    button->setBorderWidth(spacing);
    return button;
}

void PvMBaseWidget::initContent(QVBoxLayout *)
{
}

void PvMBaseWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int m = m_shadowMargin;
    const QRect card = rect().adjusted(m, m, -m, -m);
    if (m_shadow)
        m_shadow->setColor(m_skin.colour(kOption, "shadow"));
    painter.setPen(QPen(m_skin.colour(kOption, "bd"), 1));
    painter.setBrush(m_skin.colour(kOption, "background"));
    const qreal radius = dpiScaled(12);
    painter.drawRoundedRect(card, radius, radius);
    painter.restore();
}

void PvMBaseWidget::showEvent(QShowEvent *)
{
    adjustSize();
    // The position is relative to the parent: in a parent 1000 wide, a panel 714 wide starts at x
    // = 143. It is worked out on show only, not when the parent is resized later.
    if (QWidget *parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}
