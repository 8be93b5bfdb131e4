/*
 * Lays out a one-field name prompt on the tips dialog base and decides when OK may close it. The
 * constructor builds the rows from top to bottom, then clears the error row and applies the
 * colours, which needs the widgets of those rows to exist. OK goes to the base slot, which was
 * asked to validate, so checkInput has the last word and fills the error row when it refuses. The
 * name is held in the line edit alone; setText and text go straight to it.
 */
#include "actions/dialogs/PvLineEditTipsWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/SkinIcons.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// QLineEdit applies this limit to setText as well as to typing, so a preset name of 20 characters
// keeps its first 15.
constexpr int kMaxNameLength = 15;

} // namespace

PvLineEditTipsWidget::PvLineEditTipsWidget(QWidget *parent, PSettings &settings)
    : PvBaseTipsWidget(parent, true)
    , m_settings(settings)
{
    // The 8 on each side is the room for the shadow ring: unscaled, 420 + 16 by 188 + 16 makes 436
    // by 204. The side margins below take 32 each, which leaves the 372 the line edit is fixed to.
    setFixedSize(dpiScaled(420) + 2 * dpiScaled(8), dpiScaled(188) + 2 * dpiScaled(8));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(dpiScaled(24) + dpiScaled(8), dpiScaled(20) + dpiScaled(8),
                             dpiScaled(24) + dpiScaled(8), dpiScaled(8));
    main->setSpacing(0);
    main->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buildTitleRow(main);

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFixedSize(dpiScaled(372), dpiScaled(40));
    m_lineEdit->setTextMargins(dpiScaled(10), 0, dpiScaled(5), 0);
    m_lineEdit->setFont(pixelFont(font(), 12));
    m_lineEdit->setPlaceholderText(tr("please input"));
    m_lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // ClickFocus keeps the field out of the Tab order, so it takes a click or a setFocus call to
    // put the cursor in it.
    m_lineEdit->setFocusPolicy(Qt::ClickFocus);
    m_lineEdit->setMaxLength(kMaxNameLength);
    main->addWidget(m_lineEdit);

    buildErrorRow(main);
    buildButtonRow(main);
    // Has to follow buildErrorRow, because it uses the icon and the label without a null test.
    checkInput(false);
    updateSkin();
}

void PvLineEditTipsWidget::buildTitleRow(QVBoxLayout *main)
{
    addTitleRow(main, QMargins(0, 0, 0, dpiScaled(16)), QString(),
                QStringLiteral("PvLineEditTipsWidget_CloseBtn"));
}

void PvLineEditTipsWidget::buildErrorRow(QVBoxLayout *main)
{
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setContentsMargins(0, dpiScaled(8), 0, 0);
    m_warningIcon = new QLabel(this);
    m_warningIcon->setFixedSize(dpiScaled(16), dpiScaled(20));
    m_warningIcon->setPixmap(primaryColourIcon(QStringLiteral("lumigrid/tips/waring"),
                                               QSize(dpiScaled(16), dpiScaled(16)))
                                 .pixmap(dpiScaled(16), dpiScaled(16)));
    m_errorLabel = new QLabel(tr("the name can't empty"), this);
    m_errorLabel->setMinimumWidth(dpiScaled(72));
    m_errorLabel->setFixedHeight(dpiScaled(20));
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_errorLabel->setFont(pixelFont(font(), 12));
    row->addWidget(m_warningIcon);
    row->addSpacing(dpiScaled(4));
    row->addWidget(m_errorLabel);
    main->addLayout(row);
}

void PvLineEditTipsWidget::buildButtonRow(QVBoxLayout *main)
{
    auto *row = new QHBoxLayout;
    // The left margin pushes the buttons to the right edge: 200 + 80 + 12 + 80 fills the content
    // width of 372.
    row->setContentsMargins(dpiScaled(200), dpiScaled(4), 0, 0);
    const QFont buttonFont = pixelFont(font(), 14);
    m_okButton = new OpacityPushButton(tr("ok"), this);
    m_okButton->setSkinOption("PvNewTipsRightBtn");
    m_okButton->setProperty("qtspyName", QStringLiteral("PvLineEditTipsWidget_OkBtn"));
    m_cancelButton = new OpacityPushButton(tr("cancel"), this);
    m_cancelButton->setSkinOption("PvNewTipsLeftBtn");
    m_cancelButton->setProperty("qtspyName", QStringLiteral("PvLineEditTipsWidget_CancelBtn"));
    for (OpacityPushButton *button : { m_okButton, m_cancelButton }) {
        button->setFixedSize(dpiScaled(80), dpiScaled(32));
        button->setFont(buttonFont);
    }
    row->addWidget(m_okButton);
    row->addSpacing(dpiScaled(12));
    row->addWidget(m_cancelButton);
    main->addLayout(row);
    connect(m_okButton, &QPushButton::clicked, this, &PvBaseTipsWidget::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PvBaseTipsWidget::onCancelClicked);
}

void PvLineEditTipsWidget::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

QString PvLineEditTipsWidget::text() const
{
    return m_lineEdit->text();
}

// With showError false the call only resets the error row, and its false result says nothing about
// the name. With true it judges the trimmed text: three spaces are refused, while " a " passes and
// text() still returns it with its spaces.
bool PvLineEditTipsWidget::checkInput(bool showError)
{
    if (!showError) {
        m_warningIcon->hide();
        // The label is emptied but not hidden, so its fixed height keeps the row open and the
        // buttons stay in place when the error appears.
        m_errorLabel->setText(QString());
        return false;
    }
    if (!m_lineEdit->text().trimmed().isEmpty())
        return true;
    m_warningIcon->show();
    m_errorLabel->setText(tr("the name can't empty"));
    m_errorLabel->show();
    return false;
}

void PvLineEditTipsWidget::updateSkin()
{
    if (m_settings.skin() == QLatin1String("phantom")) {
        m_lineEdit->setStyleSheet(lineEditStyleSheet(
            QStringLiteral("rgba(245, 249, 255, 0.8)"), QStringLiteral("4"),
            QStringLiteral("rgba(245, 249, 255, 0.2)"), QStringLiteral("rgba(245, 249, 255, 0.3)"),
            QStringLiteral("#4283D6"), QStringLiteral("rgba(245, 249, 255, 0.1)"),
            QStringLiteral("transparent"), QStringLiteral("2")));
        m_errorLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}"));
    } else {
        m_lineEdit->setStyleSheet(
            lineEditStyleSheet(QStringLiteral("#333840"), QStringLiteral("4"),
                               QStringLiteral("#D0D3D8"), QStringLiteral("#8C939F"),
                               QStringLiteral("#2C71FA"), QStringLiteral("rgba(17, 19, 23, 0.1)"),
                               QStringLiteral("transparent"), QStringLiteral("2")));
        m_errorLabel->setStyleSheet(QStringLiteral("QLabel{color:#333840}"));
    }
    m_titleLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text01"));
}
