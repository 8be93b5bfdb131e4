/*
 * Lays out a row as key, value and optional button, and fits the value text to the space it gets.
 * Each constructor settles the button first and then calls the shared set-up, which builds the
 * labels, places the button if there is one and colours the labels near the end. The button
 * carries its own action; the row merely repeats its click as a signal. Later changes of value
 * touch just the value label and its tip.
 */
#include "actions/info/PvDetailsItem.h"

#include "actions/dialogs/DialogColours.h"
#include "actions/info/AppListAccess.h"
#include "foundation/helpers/TextHelpers.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/CommandAppInfoButton.h"
#include "skin/widgets/CommandPushButton.h"
#include "skin/widgets/PvTileToolLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

namespace {

constexpr int kMinimumWidth = 420;
constexpr int kMinimumHeight = 32;
constexpr int kFontPixelSize = 13;
constexpr int kLabelHeight = 22;
constexpr int kKeyMinimumWidth = 52;
constexpr int kSideMargin = 24;
constexpr int kSpacing = 24;
constexpr int kButtonHeight = 24;
constexpr int kButtonMinimumWidth = 48;
constexpr double kButtonCornerRadius = 6;
constexpr int kAppInfoKind = 19;

// The colour is written into the style sheet text, so a label keeps it until applySkin sets a new
// sheet.
QString labelStyle(const char *colourName)
{
    return QStringLiteral("QLabel{color:%1}")
        .arg(colorToRgbaString(DialogColours::colour("ZqDialog", colourName)));
}

} // namespace

PvDetailsItem::PvDetailsItem(const QString &name, QWidget *parent)
    : SkinWidget(parent)
    , m_name(name)
{
    initView();
}

PvDetailsItem::PvDetailsItem(const QString &name, PCommand *command, const QString &buttonText,
                             QWidget *parent)
    : SkinWidget(parent)
    , m_name(name)
{
    // The button must exist before initView, which adds it to the layout only if m_button is set
    // at that point.
    m_button = new CommandPushButton(buttonText, command, this);
    m_button->setCursor(Qt::PointingHandCursor);
    initView();
}

PvDetailsItem::PvDetailsItem(const QString &name, const QString &appName,
                             const AppListAccess &appList, QObject *controller,
                             const QString &buttonText, QWidget *parent)
    : SkinWidget(parent)
    , m_name(name)
{
    // getAppInfo fills m_appEntry on success, and the button is built from it. On failure m_button
    // stays null and the value label takes the room the button would have had.
    if (appList.getAppInfo(appName, &m_appEntry)) {
        auto *button = new CommandAppInfoButton(m_appEntry, controller, this);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(buttonText);
        button->setInfoText(QStringLiteral("rightclick_picInfo"));
        button->setInfoKind(kAppInfoKind);
        m_button = button;
    }
    initView();
}

PvDetailsItem::~PvDetailsItem() = default;

void PvDetailsItem::initView()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);
    setMinimumSize(dpiScaled(kMinimumWidth), dpiScaled(kMinimumHeight));
    QFont rowFont;
    rowFont.setPixelSize(dpiScaled(kFontPixelSize));
    setFont(rowFont);

    m_keyLabel = new QLabel(m_name, this);
    m_keyLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_keyLabel->setFixedHeight(dpiScaled(kLabelHeight));
    m_keyLabel->setMinimumWidth(dpiScaled(kKeyMinimumWidth));
    m_keyLabel->setFont(rowFont);

    m_valueLabel = new PvTileToolLabel(this);
    m_valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_valueLabel->setFixedHeight(dpiScaled(kLabelHeight));
    m_valueLabel->setFont(rowFont);

    auto *layout = new QHBoxLayout(this);
    // At a scale of 1 and the minimum width of 420, the margins leave 372. A key of 52 and one gap
    // of 24 leave 296 for the value; a button of 48 and its gap cut that to 224.
    layout->setContentsMargins(dpiScaled(kSideMargin), 0, dpiScaled(kSideMargin), 0);
    layout->setSpacing(dpiScaled(kSpacing));
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_keyLabel, 0);
    layout->addWidget(m_valueLabel, 1);
    if (m_button) {
        setUpButton();
        layout->addWidget(m_button, 0, Qt::AlignRight);
    }
    // applySkin uses both labels, so it can run only once they exist.
    applySkin();
    adjustSize();
}

void PvDetailsItem::setUpButton()
{
    // initView has already set the row's font, so font() gives the button the same text size as
    // the labels.
    m_button->setFont(font());
    m_button->setFixedHeight(dpiScaled(kButtonHeight));
    m_button->setMinimumWidth(dpiScaled(kButtonMinimumWidth));
    m_button->setStyleMetrics(dpiScaled(kButtonCornerRadius), dpiScaled(kButtonCornerRadius));
    m_button->setSkinOption("ZqSecondaryBtn");
    m_button->setProperty("qtspyName", QStringLiteral("PvDetailsItem_ToolBtn"));
    connect(m_button, &QPushButton::clicked, this, &PvDetailsItem::clicked);
}

void PvDetailsItem::setValue(const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(m_valueLabel->font());
    const int width = m_valueLabel->width();
    // A text exactly as wide as the label still counts as fitting: with 224 pixels free, 224 is
    // shown whole and 225 is elided. The tip is emptied here because a longer value set earlier
    // may have left one.
    if (metrics.horizontalAdvance(text) <= width) {
        m_valueLabel->setTileToolBarTipText(QString());
        m_valueLabel->setText(text);
        return;
    }
    m_valueLabel->setText(metrics.elidedText(text, Qt::ElideMiddle, width));
    m_valueLabel->setTileToolBarTipText(text);
}

void PvDetailsItem::clearValue()
{
    m_valueLabel->clear();
    m_valueLabel->setTileToolBarTipText(QString());
}

void PvDetailsItem::applySkin()
{
    m_keyLabel->setStyleSheet(labelStyle("tx_primary"));
    m_valueLabel->setStyleSheet(labelStyle(SkinTileHost::isDarkSkin() ? "tx_fourth" : "tx_six"));
}
