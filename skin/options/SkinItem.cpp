/*
 * Shows one skin as a fixed-size button with a preview, a name and a frame for hover or selection.
 * loadSkinInfo fills in the name and the preview, from the host for the unnamed default skin and
 * from the skin's folder for others. Selecting a tile stores its skin name in the settings. The
 * tile is in the application's set of skinned widgets from constructor to destructor, which is how
 * the event that reloads its selection mark reaches it.
 */
#include "skin/options/SkinItem.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/BoundedXml.h"
#include "foundation/helpers/TextHelpers.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/UiLanguages.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyleHost.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPainter>

namespace {
const QColor kEmptyPreview(239, 239, 239);
const QColor kSelectedFrame(78, 157, 238);
const QColor kHoveredFrame(137, 190, 245);
const QColor kNameText(66, 66, 66);

// The display name in the first UI language; empty when meta.xml does not name the skin in it.
QString displayNameFrom(const QDomDocument &meta)
{
    // Only the first language is tried. A missing element yields an empty text, which
    // loadFolderInfo treats as failure.
    const QDomElement names = meta.documentElement().firstChildElement(QStringLiteral("name"));
    const QStringList languages = uiLanguages();
    if (names.isNull() || languages.isEmpty())
        return QString();
    return names.firstChildElement(languages.first()).text();
}
} // namespace

SkinItem::SkinItem(const QString &name, QWidget *parent)
    : QPushButton(parent)
    , m_skinName(name)
{
    registerSkinWidget(m_skinWidget, this);
    reloadSelectionMark();
    setFixedSize(dpiScaled(148), dpiScaled(118));
}

SkinItem::~SkinItem()
{
    unregisterSkinWidget(m_skinWidget);
}

bool SkinItem::loadSkinInfo()
{
    // An empty name stands for the default skin, which has no folder and always loads, if need be
    // without a preview.
    if (!m_skinName.isEmpty())
        return loadFolderInfo();
    m_displayName = tr("Default");
    SkinTileHost *host = SkinTileHost::current();
    m_preview = host ? host->skinPixmap(QStringLiteral("preview")) : QPixmap();
    return true;
}

// The members are assigned only after every check has passed, so a false return leaves the earlier
// name and preview in place.
bool SkinItem::loadFolderInfo()
{
    PhotoStyleHost *host = PhotoStyleHost::current();
    if (!host)
        return false;
    QDir folder(host->skinsFolderPath(0));
    // cd fails for a folder that does not exist and moves into it otherwise, so the file paths
    // below are relative to the skin.
    if (!folder.cd(m_skinName))
        return false;

    QFile file(folder.filePath(QStringLiteral("meta.xml")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content;
    if (!BoundedXml::readAccepted(file, &content, "SkinItem::loadSkinInfo",
                                  QStringLiteral("[skin:%1]").arg(m_skinName)))
        return false;
    QDomDocument meta;
    QString error;
    int line = 0;
    if (!meta.setContent(content, &error, &line)) {
        logWriteFmt(2, "", 0, "SkinItem::loadSkinInfo", "photo",
                    "skin description unreadable[skin:%s][line:%d][error:%s]",
                    qUtf8Printable(m_skinName), line, qUtf8Printable(error), kLogEnd);
        return false;
    }
    const QString displayName = displayNameFrom(meta);
    if (displayName.isEmpty())
        return false;

    m_displayName = displayName;
    // The picture is chosen by the resource scale. If it cannot be loaded the pixmap is null, the
    // skin still counts as loaded, and paintPreview draws a plain area instead.
    const QString preview = QStringLiteral("preview-%1.png").arg(resourceScaleFolder());
    m_preview = QPixmap(folder.filePath(preview));
    return true;
}

void SkinItem::setSelected(bool on)
{
    // Repeating the current state neither writes the setting nor repaints.
    if (m_selected == on)
        return;
    m_selected = on;
    // Only selecting writes the setting. A tile that loses the selection leaves it alone, so the
    // order in which two tiles are switched does not matter.
    if (on) {
        SkinTileHost *host = SkinTileHost::current();
        if (PSettings *settings = host ? host->settings() : nullptr)
            settings->setSkin(m_skinName);
    }
    update();
}

// Without a host or loader the mark becomes a null pixmap, which has size 0 and draws nothing.
void SkinItem::reloadSelectionMark()
{
    PhotoStyleHost *host = PhotoStyleHost::current();
    PhotoSkinResourceLoader *loader = host ? host->skinResourceLoader() : nullptr;
    m_selectionMark = loader ? loader->pixmap(QStringLiteral("currentSkin")) : QPixmap();
}

bool SkinItem::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        reloadSelectionMark();
        // Returning true tells the sender that the skin change was handled; the button base class
        // never sees it.
        return true;
    }
    return QPushButton::event(event);
}

// The hover frame shows at once rather than with the next unrelated repaint.
void SkinItem::enterEvent(QEvent *event)
{
    m_hovered = true;
    QPushButton::enterEvent(event);
    update();
}

void SkinItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    QPushButton::leaveEvent(event);
    update();
}

// The button's own painting is replaced entirely. The frame comes after the preview, so the frame
// and the mark stay visible where they overlap.
void SkinItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only text gains from smoothing: the frame lies on whole pixels and the pictures are drawn
    // unscaled.
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPreview(painter);
    paintFrame(painter);
    paintName(painter);
}

void SkinItem::paintPreview(QPainter &painter)
{
    if (m_preview.isNull()) {
        const int side = dpiScaled(3);
        // At scale 1 the 148 by 118 tile gets a grey area of 142 by 86: 3 off the left, top and
        // right, and 29 off the bottom for the name.
        painter.fillRect(rect().adjusted(side, side, -side, -dpiScaled(29)), kEmptyPreview);
        return;
    }
    const int left = (width() - m_preview.width()) / 2;
    // The preview is centred in the height above a strip of 20: at scale 1 a picture 80 high
    // starts at (118 - 20 - 80) / 2 = 9.
    const int top = int((height() - dpiScaled(20) - m_preview.height()) * 0.5);
    painter.drawPixmap(left, top, m_preview);
}

void SkinItem::paintFrame(QPainter &painter)
{
    if (!m_selected && !m_hovered)
        return;
    const int inset = dpiScaled(1);
    // Selection wins over hover when both apply.
    painter.setPen(m_selected ? kSelectedFrame : kHoveredFrame);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so
    // without the inset the right and bottom edges would fall outside the tile.
    painter.drawRect(rect().adjusted(0, 0, -inset, -inset));
    if (m_selected) {
        // The mark sits inside the frame's corner: on a tile 148 wide, a mark of 20 starts at 127
        // and ends at 146, leaving column 147 to the frame.
        painter.drawPixmap(width() - 1 - m_selectionMark.width(),
                           height() - 1 - m_selectionMark.height(), m_selectionMark);
    }
}

void SkinItem::paintName(QPainter &painter)
{
    // At scale 1 the text area starts at 118 - 1 - 26 = 91 and takes the remaining 27 rows.
    const int top = height() - 1 - dpiScaled(26);
    painter.setPen(kNameText);
    painter.drawText(QRect(0, top, width(), height() - top), Qt::AlignCenter, m_displayName);
}
