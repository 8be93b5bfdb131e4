/*
 * Builds one name-and-value row and keeps its colours in step with the skin. The constructor
 * registers the row, lays out both labels in one shared font and colours them at the end; later
 * skin events reach event(), which runs the same onUpdateSkin again. The value label starts empty,
 * since its text is set from outside through textLabel().
 */
#include "browser/cell/PvInfoItemWidget.h"

#include "browser/cell/PvTextLabel.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

PvInfoItemWidget::PvInfoItemWidget(int kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Paired with the unregistering in the destructor, through the same handle.
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumWidth(dpiScaled(168));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(dpiScaled(8));
    QFont rowFont = font();
    rowFont.setPixelSize(dpiScaled(12));
    // At least 14 scaled pixels, or the font's own height where that is larger, so that tall
    // glyphs are not cut off. setWrappedText sizes its lines by the same rule, which keeps the
    // name level with the first line of the value.
    const int lineHeight = qMax(dpiScaled(14), QFontMetrics(rowFont).height());

    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvFileInfoWidget_NameLabel"));
    m_nameLabel->setFixedHeight(lineHeight);
    m_nameLabel->setFont(rowFont);
    m_nameLabel->setText(kindText());
    m_nameLabel->setAlignment(Qt::AlignCenter);

    m_textLabel = new PvTextLabel(this);
    m_textLabel->setWindowFlag(Qt::FramelessWindowHint);
    m_textLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvInfoItemWidget_TextLabel"));
    m_textLabel->setFont(rowFont);
    // Must be fixed before text is wrapped into the label: setWrappedText breaks lines by the
    // label's current width, here 136 less 3, so 133 pixels at scale 1.
    m_textLabel->setFixedWidth(dpiScaled(136));

    layout->addWidget(m_nameLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    layout->addWidget(m_textLabel);
    // Comes last because it styles both labels and needs them to exist.
    onUpdateSkin();
}

PvInfoItemWidget::~PvInfoItemWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

QString PvInfoItemWidget::kindText() const
{
    switch (m_kind) {
    case Name:
        return tr("name");
    case Size:
        return tr("size");
    case Time:
        return tr("time");
    case Path:
        return tr("path");
    default:
        return QString();
    }
}

void PvInfoItemWidget::onUpdateSkin()
{
    const bool dark = SkinTileHost::isDarkSkin();
    m_nameLabel->setStyleSheet(dark ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 40%)}")
                                    : QStringLiteral("QLabel{color:#8C939F}"));
    m_textLabel->setStyleSheet(dark ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                    : QStringLiteral("QLabel{color:#333840}"));
}

bool PvInfoItemWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        onUpdateSkin();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}
