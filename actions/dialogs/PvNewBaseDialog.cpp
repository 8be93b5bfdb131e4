/*
 * Provides a frameless dialog drawn as a rounded card with a drop shadow, holding a title row, a
 * text and a row of buttons. The constructor sets up only the window and its size; initUi creates
 * the widgets and has to be called separately. Until then the text setters find null pointers and
 * do nothing. setContentText fits the height of the dialog to its text. A skin change arrives as
 * an event and leads to updateSkin, which recolours the labels, while the card reads its colours
 * at every paint.
 */
#include "actions/dialogs/PvNewBaseDialog.h"

#include "actions/dialogs/DialogColours.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PCheckBox.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kShadowMargin = 16;

// Null is accepted because updateSkin may run before initUi has made the labels.
void setTextColour(QLabel *label, const QColor &colour)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

PvNewBaseDialog::PvNewBaseDialog(QWidget *parent, PSettings &settings)
    : PvBaseDialog(parent)
    , m_settings(settings)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const int margin = dpiScaled(kShadowMargin);
    // This ring stays empty for the shadow. A layout on the dialog starts inside it, and
    // paintEvent reads the same margins back to find the card. Unscaled, 16 on each side makes a
    // dialog of 512 by 198 around a card of 480 by 166.
    setContentsMargins(margin, margin, margin, margin);
    setFixedSize(dpiScaled(2 * kShadowMargin + 480), dpiScaled(2 * kShadowMargin + 166));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, dpiScaled(5));
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(dpiScaled(24));
    setGraphicsEffect(shadow);
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
}

PvNewBaseDialog::~PvNewBaseDialog()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvNewBaseDialog::initUi()
{
    m_mainLayout = new QVBoxLayout(this);
    const int margin = dpiScaled(24);
    m_mainLayout->setContentsMargins(margin, margin, margin, margin);
    m_mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_mainLayout->setSpacing(dpiScaled(20));

    m_titleLayout = new QHBoxLayout;
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_font.setBold(true);
    m_font.setPixelSize(dpiScaled(16));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFixedHeight(dpiScaled(24));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFont(m_font);
    // m_font is shared by the later steps, and setFont takes a copy. Bold is switched off so that
    // the content and the buttons do not inherit it; each step sets its own pixel size first.
    m_font.setBold(false);

    m_closeButton = new KSvgPushButton("close", QSize(dpiScaled(16), dpiScaled(16)), 10, this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setSkinOption("ZqIconBtn");
    m_closeButton->setFixedSize(dpiScaled(24), dpiScaled(24));
    m_closeButton->setStyleMetrics(dpiScaled(4), dpiScaled(4));
    m_closeButton->setProperty("qtspyName", QStringLiteral("PvNewBaseDialog_CloseBtn"));
    m_titleLayout->addWidget(m_titleLabel);
    m_titleLayout->addWidget(m_closeButton);

    // These two calls create the layouts tested below, so they have to come before the tests.
    initContent();
    initBottom();
    m_mainLayout->addLayout(m_titleLayout);
    if (m_contentLayout)
        m_mainLayout->addLayout(m_contentLayout);
    if (m_bottomLayout)
        m_mainLayout->addLayout(m_bottomLayout);
}

void PvNewBaseDialog::initContent()
{
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_font.setPixelSize(dpiScaled(13));
    m_contentLabel = new QLabel(this);
    // 432 is the card's 480 less the layout margin of 24 on each side.
    m_contentLabel->setFixedSize(dpiScaled(432), dpiScaled(22));
    m_contentLabel->setFont(m_font);
    m_contentLabel->setWordWrap(true);
    m_contentLayout->addWidget(m_contentLabel);
}

void PvNewBaseDialog::initButtons()
{
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_font.setPixelSize(dpiScaled(14));
    m_cancelButton = new KSvgPushButton(this);
    m_cancelButton->setSkinOption("ZqSecondaryBtn");
    m_cancelButton->setProperty("qtspyName", QStringLiteral("PvNewBaseDialog_CancelBtn"));
    m_okButton = new KSvgPushButton(this);
    m_okButton->setSkinOption("ZqPrimaryBtn");
    m_okButton->setBorderWidth(0);
    m_okButton->setProperty("qtspyName", QStringLiteral("PvNewBaseDialog_OkBtn"));
    auto *inner = new QHBoxLayout;
    inner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inner->setSpacing(dpiScaled(8));
    for (KSvgPushButton *button : { m_cancelButton, m_okButton }) {
        button->setMinimumSize(dpiScaled(80), dpiScaled(32));
        button->setFont(m_font);
        button->setStyleMetrics(dpiScaled(4), dpiScaled(4));
        inner->addWidget(button);
    }
    m_buttonLayout->addLayout(inner);
}

void PvNewBaseDialog::initBottom()
{
    // Creates m_buttonLayout, which is added at the end of this method, and leaves m_font at 14,
    // so the size is set again for the check box.
    initButtons();
    m_bottomLayout = new QHBoxLayout;
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(0);
    m_bottomLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_font.setPixelSize(dpiScaled(13));
    m_checkBox = new PCheckBox(QString(), this, 8, 0);
    m_checkBox->setFont(m_font);
    m_checkBox->setFixedHeight(dpiScaled(20));
    m_checkBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_checkBox->setChecked(false);
    // Hidden explicitly, so showing the dialog does not bring it up. The stretch after it keeps
    // the buttons at the right.
    m_checkBox->hide();
    m_bottomLayout->addWidget(m_checkBox);
    m_bottomLayout->addStretch();
    m_bottomLayout->addLayout(m_buttonLayout);
}

// height is that of the whole card, in pixels already scaled; only the shadow margins are added.
void PvNewBaseDialog::setContentHeight(int height)
{
    setFixedHeight(dpiScaled(2 * kShadowMargin) + height);
}

void PvNewBaseDialog::setTitle(const QString &text)
{
    if (!m_titleLabel || !m_titleLayout)
        return;
    m_titleLabel->setText(text);
    const int width = QFontMetrics(m_titleLabel->font()).horizontalAdvance(text);
    m_titleLabel->setFixedWidth(width);
    // The spacing pushes the close button to the right edge. 408 is the content width of 432 less
    // the button's 24: a title 100 wide gets a spacing of 308, and 100 + 308 + 24 = 432. This
    // holds for titles up to 408 wide.
    m_titleLayout->setSpacing(dpiScaled(408) - width);
}

void PvNewBaseDialog::setContentText(const QString &text)
{
    if (!m_contentLabel)
        return;
    m_contentLabel->setText(text);
    m_contentLabel->adjustSize();
    m_contentLabel->setFixedHeight(m_contentLabel->sizeHint().height() + dpiScaled(12));
    // The label height has to be fixed before it is read here. 166 - 22 = 144 is the card without
    // its single text line: a hint of 34 gives a label of 46, a card of 190 and a dialog of 222.
    setContentHeight(m_contentLabel->height() + int(dpiScaled(166) - dpiScaled(22)));
}

void PvNewBaseDialog::setCancelText(const QString &text)
{
    if (m_cancelButton)
        m_cancelButton->setText(text);
}

void PvNewBaseDialog::setOkText(const QString &text)
{
    if (m_okButton)
        m_okButton->setText(text);
}

bool PvNewBaseDialog::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        updateSkin();
        return true;
    }
    return QWidget::event(event);
}

void PvNewBaseDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QMargins margins = contentsMargins();
    const int inset = dpiScaled(1);
    const QRect card = rect().marginsRemoved(margins).adjusted(inset, inset, -inset, -inset);
    const int radius = dpiScaled(8);
    painter.setPen(DialogColours::colour("ZqDialog", "bd"));
    painter.setBrush(DialogColours::colour("ZqDialog", "bg4"));
    painter.drawRoundedRect(card, radius, radius);
}

// initUi sets no text colours, so the labels keep their default palette until this runs after it.
void PvNewBaseDialog::updateSkin()
{
    setTextColour(m_titleLabel, DialogColours::colour("ZqDialog", "tx_primary"));
    const bool dark = m_settings.skin() == QLatin1String("phantom");
    setTextColour(m_contentLabel,
                  DialogColours::colour("ZqDialog", dark ? "tx_secondary" : "tx_fourth"));
}
