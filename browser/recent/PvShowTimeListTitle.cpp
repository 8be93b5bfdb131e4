/*
 * Draws one heading row: a fixed-height label holding a child label that shows the text. The
 * constructor picks the text once from the group number and then sets the colour. Later colour
 * changes arrive as skin events, which event() turns into onChangeSkin(). The skin registration
 * made in the constructor lasts until the destructor.
 */
#include "browser/recent/PvShowTimeListTitle.h"

#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"

#include <QFont>
#include <QHBoxLayout>
#include <QVariant>

namespace {

// Empty when there is no host or no settings; onChangeSkin() then takes the colour used for every
// skin but "phantom".
QString settingsSkin()
{
    SkinTileHost *host = SkinTileHost::current();
    PSettings *settings = host ? host->settings() : nullptr;
    return settings ? settings->skin() : QString();
}

} // namespace

PvShowTimeListTitle::PvShowTimeListTitle(int showType, QWidget *parent)
    : QLabel(parent)
    , m_showType(showType)
{
    registerSkinWidget(m_skinHandle, this);
    // The width is copied once; nothing here follows a later resize of the parent.
    if (parent)
        setFixedWidth(parent->width());
    setFixedHeight(dpiScaled(22));
    QFont font = this->font();
    font.setPixelSize(dpiScaled(12));
    setFont(font);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvRecentAreaWidget_NameLabel"));
    m_nameLabel->setFixedHeight(dpiScaled(22));
    m_nameLabel->setFont(font);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setText(titleText(showType));
    layout->addWidget(m_nameLabel);
    // Needs m_nameLabel, so it comes last.
    onChangeSkin();
}

PvShowTimeListTitle::~PvShowTimeListTitle()
{
    unregisterSkinWidget(m_skinHandle);
}

// The numbers match RecentListShowType; any other, such as 3, gives an empty title.
QString PvShowTimeListTitle::titleText(int showType)
{
    switch (showType) {
    case 0:
        return tr("today");
    case 1:
        return tr("in 7 days");
    case 2:
        return tr("in this month");
    default:
        return QString();
    }
}

QString PvShowTimeListTitle::nameText() const
{
    return m_nameLabel->text();
}

void PvShowTimeListTitle::onChangeSkin()
{
    m_nameLabel->setStyleSheet(settingsSkin() == QLatin1String("phantom")
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 60%);}")
                                   : QStringLiteral("QLabel{color:#6D7582;}"));
}

bool PvShowTimeListTitle::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        onChangeSkin();
        return true;
    }
    return QLabel::event(event);
}
