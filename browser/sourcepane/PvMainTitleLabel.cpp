/*
 * Shows a group heading whose text lives in a child label, not in the widget's own QLabel text,
 * which is why `groupText` asks the child. The constructor colours the child and registers the
 * widget for skin changes; `event` then recolours it on each change until the destructor
 * unregisters it.
 */
#include "browser/sourcepane/PvMainTitleLabel.h"

#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"

#include <QHBoxLayout>
#include <QVariant>

namespace {
constexpr int kHeight = 32;
constexpr int kFontPixels = 14;
constexpr int kLeftMargin = 12;
} // namespace

PvMainTitleLabel::PvMainTitleLabel(int kind, QWidget *parent)
    : QLabel(parent)
{
    setFixedHeight(dpiScaled(kHeight));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvMainTitleLabel_NameLabel"));
    QFont font = m_nameLabel->font();
    font.setPixelSize(dpiScaled(kFontPixels));
    m_nameLabel->setFont(font);
    m_nameLabel->setText(kind == 0 ? tr("Cloud") : tr("Local"));
    // Needs `m_nameLabel`, so it can run only once the label exists; the same holds for any skin
    // event after the registration below.
    onChangeSkin();
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(kLeftMargin), 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_nameLabel, 0, Qt::AlignLeft);
    registerSkinWidget(m_skinHandle, this);
}

PvMainTitleLabel::~PvMainTitleLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvMainTitleLabel::onChangeSkin()
{
    m_nameLabel->setStyleSheet(SkinTileHost::isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245,249,255,40%);}")
                                   : QStringLiteral("QLabel{color:#8C939F;}"));
}

bool PvMainTitleLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        onChangeSkin();
        // The skin change ends here and is not passed on to QLabel.
        return true;
    }
    return QLabel::event(event);
}

QString PvMainTitleLabel::groupText() const
{
    return m_nameLabel->text();
}
