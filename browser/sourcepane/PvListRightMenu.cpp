/*
 * Builds one of three popup menus and turns the picked entry into a signal. Each constructor
 * creates the entries of its own form and leaves the other action pointers null, and those
 * pointers later tell the forms apart. The entries share one action group, whose trigger ends in
 * `onTrigger`. Only the folder form has state: its on/off flag is read from the cloud service when
 * the menu is built and again at each show, and it decides the entry's text and icon.
 */
#include "browser/sourcepane/PvListRightMenu.h"

#include "cloud/manager/CloudAlbumService.h"
#include "foundation/core/FunctionTraceScope.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/ActionBuilders.h"
#include "skin/widgets/PAction.h"
#include "skin/widgets/SkinIcons.h"

#include <QActionGroup>
#include <QFontMetrics>

namespace {
// Unscaled widths that act as minimums: `fixWidthFittingTexts` scales them and widens the menu
// when the texts need more.
constexpr int kFolderMenuWidth = 154;
constexpr int kAlbumMenuWidth = 110;
constexpr int kSelectMenuWidth = 132;
constexpr int kIconSize = 16;
} // namespace

PvListRightMenu::PvListRightMenu(const QString &folderPath, CloudAlbumService &cloud,
                                 QWidget *parent)
    : PhotoMenu(parent)
    , m_cloud(&cloud)
    , m_folderPath(folderPath)
{
    PHOTO_TRACE_FUNCTION();
    // The flag must be read before the entry is added, because the entry's first text is chosen
    // from it.
    m_autoUpload = m_cloud->isAutoBackupFolder(m_folderPath);
    m_autoUploadAction
        = addEntry(autoUploadText(), QStringLiteral("PvListRightMenu_action_autoToCloud"));
    showAutoUploadState();
    fixWidthFittingTexts(kFolderMenuWidth);
}

PvListRightMenu::PvListRightMenu(const qint64 &albumId, QWidget *parent)
    : PhotoMenu(parent)
    , m_albumId(albumId)
{
    PHOTO_TRACE_FUNCTION();
    m_renameAction = addEntry(tr("rename"), QStringLiteral("PvListRightMenu_action_albumRename"));
    m_deleteAction = addEntry(tr("delete"), QStringLiteral("PvListRightMenu_action_albumDelete"));
    fixWidthFittingTexts(kAlbumMenuWidth);
}

PvListRightMenu::PvListRightMenu(QWidget *parent)
    : PhotoMenu(parent)
{
    m_selectCloudAction = addEntry(tr("select cloud picture"),
                                   QStringLiteral("PvListRightMenu_action_selectCloudPic"));
    m_selectLocalAction = addEntry(tr("select local picture"),
                                   QStringLiteral("PvListRightMenu_action_selectLocalPic"));
    fixWidthFittingTexts(kSelectMenuWidth);
}

PAction *PvListRightMenu::addEntry(const QString &text, const QString &objectName)
{
    PAction *action = createIconCommandAction(this, QIcon(), text, nullptr);
    action->setObjectName(objectName);
    // The group comes into being with the first entry, so the trigger is connected once however
    // many entries follow. It is not exclusive because the entries are independent commands, not
    // alternatives.
    if (!m_group) {
        m_group = new QActionGroup(this);
        m_group->setExclusive(false);
        connect(m_group, &QActionGroup::triggered, this, &PvListRightMenu::onTrigger);
    }
    m_group->addAction(action);
    return action;
}

QString PvListRightMenu::autoUploadText() const
{
    return autoUploadText(m_autoUpload);
}

QString PvListRightMenu::autoUploadText(bool on) const
{
    return on ? tr("close auto to cloud") : tr("open auto to cloud");
}

// The designed width, or more where the font (a translation, a larger system font) needs it:
// the switch entry must also fit the text it takes once switched.
void PvListRightMenu::fixWidthFittingTexts(int designedWidth)
{
    int width = sizeHint().width();
    if (m_autoUploadAction) {
        const QFontMetrics metrics(font());
        const int shown = metrics.horizontalAdvance(autoUploadText(m_autoUpload));
        const int switched = metrics.horizontalAdvance(autoUploadText(!m_autoUpload));
        // The size hint already covers the text shown now, so only the growth is added. With a
        // hint of 150 and texts of 90 and 100 pixels the width becomes 160, which beats a scaled
        // design width of 154.
        width += qMax(0, switched - shown);
    }
    setFixedWidth(qMax(dpiScaled(designedWidth), width));
}

void PvListRightMenu::showAutoUploadState()
{
    const QSize size(dpiScaled(kIconSize), dpiScaled(kIconSize));
    m_autoUploadAction->setText(autoUploadText());
    m_autoUploadAction->setIcon(primaryColourIcon(m_autoUpload
                                                      ? QStringLiteral("lumigrid/unCloud-menu")
                                                      : QStringLiteral("lumigrid/cloud-menu"),
                                                  size));
}

void PvListRightMenu::onTrigger(QAction *action)
{
    if (action == m_autoUploadAction) {
        // The flag flips before the signal goes out, so a receiver that asks `autoUpload()` sees
        // the value it was sent. If the owner does not carry out the switch, the next show reads
        // the real state back.
        m_autoUpload = !m_autoUpload;
        showAutoUploadState();
        emit autoUploadToCloud(m_autoUpload);
    } else if (action == m_renameAction) {
        emit albumRename(m_albumId);
    } else if (action == m_deleteAction) {
        emit albumDelete(m_albumId);
    } else if (action == m_selectCloudAction) {
        emit selectCloudPic();
    } else if (action == m_selectLocalAction) {
        emit selectLocalPic();
    }
}

// The folder may have been switched elsewhere since the menu was built.
void PvListRightMenu::showEvent(QShowEvent *event)
{
    // This test also guards `m_cloud`, which is null in the two forms without a switch entry.
    if (m_autoUploadAction) {
        m_autoUpload = m_cloud->isAutoBackupFolder(m_folderPath);
        showAutoUploadState();
    }
    PhotoMenu::showEvent(event);
}
