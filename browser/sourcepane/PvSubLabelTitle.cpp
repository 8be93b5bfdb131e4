/*
 * Lays out a row of icon and name, and turns mouse releases, menu choices and the add button into
 * signals for the pane. The row's kind, held by the base class, decides its text, its picture,
 * which drops it takes and whether it has an add button or an album menu. The base class also
 * holds the selected and lit state; the overrides here swap the icon to match before they hand on
 * to it.
 */
#include "browser/sourcepane/PvSubLabelTitle.h"

#include "browser/sourcepane/PvListRightMenu.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

namespace {
constexpr int kFontPixels = 14;
constexpr int kLeftMargin = 12;
constexpr int kRightMargin = 4;
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;
constexpr int kAddButtonSize = 16;
} // namespace

PvSubLabelTitle::PvSubLabelTitle(ListCommonTitleType kind, QWidget *parent, int indent)
    : PvCommonDirWidget(kind, parent)
{
    // The order matters: `restyle` uses the icon button and the label that `initView` creates.
    initView(indent);
    restyle();
}

// Not a plain getter: it also stores the text in `m_name`. Kinds without a fixed title, such as an
// album row, keep whatever name is there already.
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

// Album rows share the albums title's pictures.
QString PvSubLabelTitle::titleIconName(bool on) const
{
    // The picture name ends in the number of the enum value, so renumbering `ListCommonTitleType`
    // would make rows look for other pictures.
    const int iconKind = kind() == ListCloudAlbum ? int(ListCloudAlbums) : kind();
    const QString folder = SkinTileHost::isDarkSkin() ? QStringLiteral("lumigrid/listico/black/")
                                                      : QStringLiteral("lumigrid/listico/");
    return folder
        + (on ? QStringLiteral("titleico_on_%1") : QStringLiteral("titleico_%1")).arg(iconKind);
}

void PvSubLabelTitle::setAlbum(const Album_Lists_Item_Result &album)
{
    // The album is stored even when its name is empty, so the id is up to date while the row keeps
    // its former text.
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
    // The indent is added as it comes, without scaling, so callers must pass pixels that are
    // already scaled.
    layout->setContentsMargins(dpiScaled(kLeftMargin) + indent, 0, dpiScaled(kRightMargin), 0);
    layout->setSpacing(0);
    const QSize iconSize(dpiScaled(kIconSize), dpiScaled(kIconSize));
    m_iconButton = new KSvgPushButton(this);
    m_iconButton->setFixedSize(iconSize);
    m_iconButton->setIconSize(iconSize);
    m_iconButton->setSkinOption("PushButtonNoBg");
    m_iconButton->setProperty("qtspyName", QStringLiteral("PvSubLabelTitle_IconBtn"));
    // The icon is part of the row: a press on it selects the row like one on the name.
    m_iconButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvSubLabelTitle_NameLabel"));
    m_nameLabel->setFont(font);
    m_nameLabel->setText(titleText());
    // Relies on `titleText` having filled `m_name` just above. The width is measured once;
    // `setAlbum` changes the text later without widening it, and its tooltip still gives the full
    // name.
    m_nameLabel->setMinimumWidth(QFontMetrics(font).horizontalAdvance(m_name));
    layout->addWidget(m_iconButton);
    layout->addSpacing(dpiScaled(kIconGap));
    layout->addWidget(m_nameLabel, 1);
    if (kind() == ListCloudAlbums)
        addCreateButton(layout);
}

void PvSubLabelTitle::addCreateButton(QHBoxLayout *layout)
{
    const QSize size(dpiScaled(kAddButtonSize), dpiScaled(kAddButtonSize));
    m_addButton = new KSvgPushButton(this);
    m_addButton->setIcon(primaryColourIcon(QStringLiteral("lumigrid/addFolder"), size));
    m_addButton->setIconSize(size);
    m_addButton->setSkinOption("PushButtonMoreFunc");
    m_addButton->setFocusPolicy(Qt::NoFocus);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setFixedSize(size);
    m_addButton->setProperty("qtspyName", QStringLiteral("PvSubLabelTitle_AddBtn"));
    // The button handles its own left clicks, so creating an album does not also report the row as
    // clicked.
    connect(m_addButton, &QPushButton::clicked, this, &PvSubLabelTitle::createCloudAlbum);
    layout->addSpacing(dpiScaled(kIconGap));
    layout->addWidget(m_addButton, 1, Qt::AlignRight);
}

void PvSubLabelTitle::showIcon(bool on)
{
    const QSize size(dpiScaled(kIconSize), dpiScaled(kIconSize));
    // Flattening the icon to one pixmap drops any variants it holds for other button states, so
    // the picture follows `on` and the skin, not the button.
    m_iconButton->setIcon(QIcon(primaryColourIcon(titleIconName(on), size).pixmap(size)));
}

void PvSubLabelTitle::restyle()
{
    showIcon(isSelected());
    applyLabelColour(isSelected());
}

void PvSubLabelTitle::setLit(bool lit)
{
    // Takes `lit` rather than the selection, so an unselected row can show its "on" picture for a
    // while; `stopFlashing` puts back the one that fits the selection.
    showIcon(lit);
    PvCommonDirWidget::setLit(lit);
}

void PvSubLabelTitle::stopFlashing()
{
    showIcon(isSelected());
    PvCommonDirWidget::stopFlashing();
}

// The cloud pictures take drops as the album "0"; an album only with a real id.
void PvSubLabelTitle::dropFiles(const QStringList &files)
{
    // Real album ids are above zero, so "0" cannot clash with one; album 42 is handed over as
    // "42". Other kinds ignore the drop.
    if (kind() == ListCloudPicture)
        handToView(QStringLiteral("0"), files);
    else if (kind() == ListCloudAlbum && m_album.albumid > 0)
        handToView(QString::number(m_album.albumid), files);
}

void PvSubLabelTitle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The flip must come before the signal: `PvSubTitleWidget::onTitleClicked` reads
        // `isExpanded()` to decide whether to show or hide the folder rows.
        if (kind() == ListThePC)
            m_expanded = !m_expanded;
        emit titleClicked(static_cast<ListCommonTitleType>(kind()));
    } else if (event->button() == Qt::RightButton && kind() == ListCloudAlbum) {
        showAlbumMenu();
    }
    QWidget::mouseReleaseEvent(event);
}

void PvSubLabelTitle::showAlbumMenu()
{
    // Built on the first right click and then reused; as a child of the row it is deleted with it.
    // Its choices are passed on as the row's own signals.
    if (!m_albumMenu) {
        m_albumMenu = new PvListRightMenu(m_album.albumid, this);
        m_albumMenu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        connect(m_albumMenu, &PvListRightMenu::albumRename, this, &PvSubLabelTitle::albumRename);
        connect(m_albumMenu, &PvListRightMenu::albumDelete, this, &PvSubLabelTitle::albumDelete);
        connect(m_albumMenu, &QMenu::aboutToHide, this, &PvCommonDirWidget::onMenuAboutToHide);
    }
    if (!m_albumMenu->isVisible())
        m_albumMenu->popup(QCursor::pos());
    // `popup` returns at once, so this marks the row as hovered while its menu is open.
    setHovered(true);
}
