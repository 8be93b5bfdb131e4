/*
 * Lays out a title label and a value button in one row and forwards the button's click as the
 * row's own signal. The row is itself a QLabel but keeps its own text empty; both visible texts
 * belong to the children. The title is set once in the constructor, while the value comes later
 * through setText.
 */
#include "actions/panel/PvPictureInfoLabel.h"

#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/UnderLinePushButton.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace {

constexpr int kMinimumWidth = 154;
constexpr int kMinimumHeight = 20;
constexpr int kFontPixelSize = 12;
constexpr int kTitleMinimumWidth = 24;

} // namespace

PvPictureInfoLabel::PvPictureInfoLabel(const QString &title, const PSettings &settings,
                                       QWidget *parent)
    : QLabel(parent)
    , m_settings(settings)
    , m_title(title)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // These are minimums, so a larger font or a longer value can still make the row grow.
    setMinimumSize(dpiScaled(kMinimumWidth), dpiScaled(kMinimumHeight));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->setSpacing(0);
    QFont rowFont = font();
    rowFont.setPixelSize(dpiScaled(kFontPixelSize));

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setProperty("qtspyName", QStringLiteral("PvPictureInfoLabel_TitleLabel"));
    m_titleLabel->setFont(rowFont);
    m_titleLabel->setMinimumWidth(dpiScaled(kTitleMinimumWidth));
    layout->addWidget(m_titleLabel, 0, Qt::AlignLeft);

    m_valueButton = new UnderLinePushButton(this, false);
    m_valueButton->setSkinOption("PvTitleBarUnderline");
    m_valueButton->setCursor(Qt::PointingHandCursor);
    m_valueButton->setLineMode(1);
    m_valueButton->setFont(rowFont);
    m_valueButton->setProperty("qtspyName", QStringLiteral("PvPictureInfoLabel_TextBtn"));
    // The owner sees the row as the sender, not the button, and can tell by it which row was
    // clicked.
    connect(m_valueButton, &QAbstractButton::clicked, this, &PvPictureInfoLabel::clicked);
    layout->addWidget(m_valueButton, 1, Qt::AlignRight);

    applySkin();
}

PvPictureInfoLabel::~PvPictureInfoLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

// Hides QLabel::setText, which is not virtual: called through a QLabel pointer, the base version
// would set the row's own text and leave the value as it was. The button gets exactly the width of
// its text, so the clickable part ends where the value does.
void PvPictureInfoLabel::setText(const QString &text)
{
    if (!m_valueButton)
        return;
    m_valueButton->setText(text);
    m_valueButton->setFixedWidth(m_valueButton->fontMetrics().horizontalAdvance(text));
}

bool PvPictureInfoLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QLabel::event(event);
}

// Reads the skin name anew on each call, so the settings object, held by reference, must outlive
// the row.
void PvPictureInfoLabel::applySkin()
{
    m_titleLabel->setStyleSheet(m_settings.skin() == QLatin1String("phantom")
                                    ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                    : QStringLiteral("QLabel{color:#333840}"));
}
