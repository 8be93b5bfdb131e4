#include "browser/sourcepane/PvSubLabelTitle.h"

#include "platform/suite/DpiScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

namespace {
constexpr int kFontPixels = 14;
constexpr int kLeftMargin = 12;
constexpr int kRightMargin = 4;
constexpr int kIconSpace = 28;
} // namespace

PvSubLabelTitle::PvSubLabelTitle(ListCommonTitleType kind, QWidget *parent, int indent)
    : PvCommonDirWidget(kind, parent)
{
    initView(indent);
    restyle();
}

QString PvSubLabelTitle::titleText()
{
    switch (kind()) {
    case ListAll:
        m_name = tr("ALL");
        break;
    case ListThePC:
        m_name = tr("The PC");
        break;
    case ListCloudPicture:
        m_name = tr("Redor Ivevuru");
        break;
    case ListICloudPhotos:
        m_name = tr("iCloud Photos");
        break;
    case ListCloudAlbums:
        m_name = tr("Cloud Albums");
        break;
    default:
        break;
    }
    return m_name;
}

void PvSubLabelTitle::setAlbum(const Album_Lists_Item_Result &album)
{
    m_album = album;
    if (album.name.isEmpty())
        return;
    m_name = album.name;
    m_nameLabel->setText(album.name);
    m_nameLabel->setToolTip(album.name);
}

void PvSubLabelTitle::initView(int indent)
{
    m_expanded = kind() == ListThePC;
    QFont font = this->font();
    font.setPixelSize(dpiScaled(kFontPixels));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(kLeftMargin) + indent, 0, dpiScaled(kRightMargin), 0);
    layout->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvSubLabelTitle_NameLabel"));
    m_nameLabel->setFont(font);
    m_nameLabel->setText(titleText());
    m_nameLabel->setMinimumWidth(QFontMetrics(font).horizontalAdvance(m_name));
    // The title icons are not drawn yet; their place keeps the names aligned.
    layout->addSpacing(dpiScaled(kIconSpace));
    layout->addWidget(m_nameLabel, 1);
}

void PvSubLabelTitle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (kind() == ListThePC)
            m_expanded = !m_expanded;
        emit titleClicked(static_cast<ListCommonTitleType>(kind()));
    }
    QWidget::mouseReleaseEvent(event);
}
