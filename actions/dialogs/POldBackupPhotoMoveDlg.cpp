/*
 * Puts a fixed-size notice with a title, a wrapped text and two buttons on the card that
 * PvBaseTipsWidget draws, and turns the user's answer into the dialog's result. The constructor
 * builds the widgets and then colours them; later skin changes reach updateSkin through the base
 * class's event(). Showing the dialog or pressing either button reports a usage event, while a
 * logout closes it without one.
 */
#include "actions/dialogs/POldBackupPhotoMoveDlg.h"

#include "actions/dialogs/DialogColours.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/OpacityPushButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr int kWidth = 460;
// The heights fill the card exactly, before DPI scaling: 20 + 28 + 12 + 88 + 20 + 32 + 20 = 220,
// counting both margins and the two gaps set in buildWidgets. A taller row therefore needs a
// taller card.
constexpr int kHeight = 220;
constexpr int kSideMargin = 24;
constexpr int kTopMargin = 20;
constexpr int kTitleFontPixelSize = 20;
constexpr int kTextFontPixelSize = 14;
constexpr int kTitleHeight = 28;
constexpr int kTextHeight = 88;
constexpr int kButtonHeight = 32;
constexpr int kOkWidth = 80;
constexpr int kCancelWidth = 136;
constexpr double kButtonCornerRadius = 4;

// The action is "show" with an empty button, or "click" with "agree" or "disagree".
void reportMigrateEvent(const QString &action, const QString &button)
{
    std::map<std::wstring, std::wstring> fields { { L"action", action.toStdWString() },
                                                  { L"button", button.toStdWString() } };
    MultiHelper::fillCommonTelemetryFields(L"pcview_album_migrate", fields);
}

OpacityPushButton *makeButton(const QString &text, const char *option, int width, const QFont &font,
                              const char *spyName, QWidget *parent)
{
    auto *button = new OpacityPushButton(text, parent);
    button->setSkinOption(option);
    button->setFixedSize(dpiScaled(width), dpiScaled(kButtonHeight));
    button->setStyleMetrics(dpiScaled(kButtonCornerRadius), dpiScaled(kButtonCornerRadius));
    button->setFont(font);
    button->setProperty("qtspyName", QString::fromLatin1(spyName));
    return button;
}

} // namespace

POldBackupPhotoMoveDlg::POldBackupPhotoMoveDlg(QWidget *parent)
    : PvBaseTipsWidget(parent, false)
{
    buildWidgets();
    // Has to follow buildWidgets, because updateSkin styles only labels that already exist.
    updateSkin();
}

void POldBackupPhotoMoveDlg::buildWidgets()
{
    const int s = shadowWidth();
    // The shadow is painted inside the widget, so its width is added on both sides: at a scale of
    // 1 the size is 460 + 2 * 8 = 476 by 220 + 2 * 8 = 236. The layout margins below grow by the
    // same s, which keeps the content on the card.
    setFixedSize(dpiScaled(kWidth) + 2 * s, dpiScaled(kHeight) + 2 * s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(dpiScaled(kSideMargin) + s, dpiScaled(kTopMargin) + s,
                               dpiScaled(kSideMargin) + s, dpiScaled(kTopMargin) + s);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont titleFont;
    titleFont.setPixelSize(dpiScaled(kTitleFontPixelSize));

    m_titleLabel = new QLabel(tr("[Notice]Migration of historical backup images"), this);
    m_titleLabel->setProperty("qtspyName", QStringLiteral("POldBackupPhotoMoveDlg_TitleLabel"));
    m_titleLabel->setFixedHeight(dpiScaled(kTitleHeight));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setFont(titleFont);

    QFont textFont;
    textFont.setPixelSize(dpiScaled(kTextFontPixelSize));
    // The bracketed folder is a name shown to the user, backslashes and all, not a path.
    m_textLabel = new QLabel(
        tr("Due to the upgrade of the Ovra album, the automatic backup pictures will be stored in "
           "[My Cloud Documents\\My Redor Ivevurus\\Backup Pictures].\nIn order to ensure a better "
           "experience, you need to move your historical backup pictures [one-click migration] "
           "to a new folder, and continue automatic backup; if you do not migrate, automatic "
           "backup will be suspended."),
        this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("POldBackupPhotoMoveDlg_TextLabel"));
    m_textLabel->setFixedHeight(dpiScaled(kTextHeight));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textLabel->setWordWrap(true);
    m_textLabel->setFont(textFont);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(dpiScaled(12));
    buttons->addStretch();
    m_okButton = makeButton(tr("One-click migration"), "PvNewTipsRightBtn", kOkWidth, textFont,
                            "POldBackupPhotoMoveDlg_OkBtn", this);
    m_cancelButton = makeButton(tr("Do not migrate and pause backup"), "PvNewTipsLeftBtn",
                                kCancelWidth, textFont, "POldBackupPhotoMoveDlg_CancelBtn", this);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    layout->addWidget(m_titleLabel);
    layout->addSpacing(dpiScaled(12));
    layout->addWidget(m_textLabel);
    layout->addSpacing(dpiScaled(20));
    layout->addLayout(buttons);
    // The buttons go to this class's own slots and not to the base's onOkClicked and
    // onCancelClicked, which give the same results but report nothing.
    connect(m_okButton, &QPushButton::clicked, this, &POldBackupPhotoMoveDlg::onOkBtnClicked);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &POldBackupPhotoMoveDlg::onCancelBtnClicked);
}

// The result 0 differs from both answers, so the caller can tell a logout from a refusal.
void POldBackupPhotoMoveDlg::onLogouted()
{
    done(0);
    close();
}

void POldBackupPhotoMoveDlg::onOkBtnClicked()
{
    reportMigrateEvent(QStringLiteral("click"), QStringLiteral("agree"));
    // done() comes before close(): closing a QDialog that is still visible rejects it, and the
    // result would be 0 in place of 1.
    done(1);
    close();
}

void POldBackupPhotoMoveDlg::onCancelBtnClicked()
{
    reportMigrateEvent(QStringLiteral("click"), QStringLiteral("disagree"));
    done(2);
    close();
}

// QDialog turns Escape into reject(), whose result 0 would look like a logout, so the key stops
// here. Other keys keep the base's handling.
void POldBackupPhotoMoveDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    PvBaseTipsWidget::keyPressEvent(event);
}

void POldBackupPhotoMoveDlg::showEvent(QShowEvent *event)
{
    reportMigrateEvent(QStringLiteral("show"), QString());
    PvBaseTipsWidget::showEvent(event);
}

void POldBackupPhotoMoveDlg::updateSkin()
{
    if (m_titleLabel)
        m_titleLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text01"));
    if (m_textLabel)
        m_textLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text02"));
    // Repaints the card too, since the base's paintEvent looks its colours up at each paint.
    update();
}
