#include "browser/sourcepane/PvDirListSubLabel.h"

#include "browser/sourcepane/ListCommonTitleType.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/helpers/FileHelpers.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVariant>
#include <sys/stat.h>

namespace {
constexpr int kFontPixels = 14;
constexpr int kLeftMargin = 12;
constexpr int kRightMargin = 4;
constexpr int kArrowSpace = 22;
constexpr int kArrowButtonSize = 16;
constexpr int kArrowPixmapSize = 10;
constexpr int kLabelRightGap = 6;

// Only a folder on another device than its parent can be a volume's root; asking the mount
// table for every folder of a long level would cost far more than the level's listing.
bool isMountPoint(const QString &path)
{
    struct stat self
    {
    };
    struct stat parent
    {
    };
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    const QByteArray above = QFile::encodeName(QFileInfo(QDir::cleanPath(path)).path());
    if (::stat(native.constData(), &self) != 0 || ::stat(above.constData(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev;
}

bool isLocation(const QString &path, QStandardPaths::StandardLocation location)
{
    const QString place = QStandardPaths::writableLocation(location);
    return !place.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(place);
}
} // namespace

PvDirListSubLabel::PvDirListSubLabel(const QString &path, int indent, bool hasSubFolders,
                                     QWidget *parent)
    : PvCommonDirWidget(ListFolder, parent)
    , m_path(path)
    , m_indent(indent)
    , m_hasSubFolders(hasSubFolders)
{
    initView();
    restyle();
}

void PvDirListSubLabel::refreshHasSubFolders()
{
    m_hasSubFolders = QFileInfo(m_path).isDir() && !listSubFolders(m_path).isEmpty();
    m_arrowButton->setVisible(m_hasSubFolders);
}

QPixmap PvDirListSubLabel::cornerArrowPixmap(bool expanded)
{
    const QSize size(dpiScaled(kArrowPixmapSize), dpiScaled(kArrowPixmapSize));
    const QPixmap open
        = primaryColourIcon(QStringLiteral("lumigrid/corner-open"), size).pixmap(size);
    return expanded ? open : open.transformed(QTransform().rotate(-90));
}

QString PvDirListSubLabel::displayName(const QString &path)
{
    if (isLocation(path, QStandardPaths::DesktopLocation))
        return tr("desktop");
    if (isLocation(path, QStandardPaths::PicturesLocation))
        return tr("pictures");
    if (isLocation(path, QStandardPaths::DocumentsLocation))
        return tr("documents");
    if (isLocation(path, QStandardPaths::DownloadLocation))
        return tr("download");
    if (QDir::cleanPath(path) == QDir::rootPath())
        return tr("disk");
    if (!isMountPoint(path))
        return QFileInfo(path).fileName();
    // Only a volume's own label: displayName() falls back to the mount path ("/dev").
    const QStorageInfo volume(path);
    if (volume.isValid() && QDir::cleanPath(volume.rootPath()) == QDir::cleanPath(path)
        && !volume.name().isEmpty())
        return volume.name();
    return QFileInfo(path).fileName();
}

void PvDirListSubLabel::initView()
{
    QFont font = this->font();
    font.setPixelSize(dpiScaled(kFontPixels));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(kLeftMargin) + m_indent, 0, dpiScaled(kRightMargin), 0);
    layout->setSpacing(0);
    // The arrow's place stays even where a folder has no sub-folders to open.
    auto *placeholder = new QWidget(this);
    placeholder->setProperty("qtspyName", QStringLiteral("PvDirListSubLabel_PlaceholderWidget"));
    m_arrowButton = new KSvgPushButton(placeholder);
    m_arrowButton->setFixedSize(dpiScaled(kArrowButtonSize), dpiScaled(kArrowButtonSize));
    m_arrowButton->setSkinOption("PushButtonNoBg");
    m_arrowButton->setCursor(Qt::PointingHandCursor);
    m_arrowButton->setProperty("qtspyName", QStringLiteral("PvDirListSubLabel_IconBtn"));
    m_arrowButton->setVisible(m_hasSubFolders);
    connect(m_arrowButton, &QPushButton::clicked, this, &PvDirListSubLabel::onClicked);
    placeholder->setFixedSize(dpiScaled(kArrowSpace), m_arrowButton->height());
    auto *arrowLayout = new QHBoxLayout(placeholder);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    arrowLayout->addWidget(m_arrowButton);
    arrowLayout->addStretch();
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvDirListSubLabel_NameLabel"));
    m_nameLabel->setFixedHeight(height());
    m_nameLabel->setFont(font);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_name = displayName(m_path);
    m_nameLabel->setText(m_name);
    m_nameLabel->setToolTip(m_name);
    layout->addWidget(placeholder);
    layout->addWidget(m_nameLabel);
    for (QWidget *part : { placeholder, static_cast<QWidget *>(m_arrowButton),
                           static_cast<QWidget *>(m_nameLabel) })
        part->installEventFilter(this);
}

// A widget asks for its first repaint when it is shown, even far below the pane's visible part.
// The window weighs each widget waiting for a repaint against all the later rows of the section,
// so the thousands of rows of a long level shown out of sight would cost it a time that grows
// with the square of the level. Whatever scrolls into sight is repainted by the scroll itself.
bool PvDirListSubLabel::event(QEvent *event)
{
    if (event->type() == QEvent::UpdateLater && isOutOfSight())
        return true;
    return PvCommonDirWidget::event(event);
}

bool PvDirListSubLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateLater && isOutOfSight())
        return true;
    return PvCommonDirWidget::eventFilter(watched, event);
}

bool PvDirListSubLabel::isOutOfSight() const
{
    QRect seen = rect();
    QPoint offset;
    for (const QWidget *inner = this; !inner->isWindow() && inner->parentWidget();
         inner = inner->parentWidget()) {
        offset += inner->pos();
        seen &= QRect(-offset, inner->parentWidget()->size());
        if (seen.isEmpty())
            return true;
    }
    return false;
}

void PvDirListSubLabel::dropFiles(const QStringList &files)
{
    handToView(m_path, files);
}

void PvDirListSubLabel::restyle()
{
    PvCommonDirWidget::restyle();
    const QSize size(dpiScaled(kArrowPixmapSize), dpiScaled(kArrowPixmapSize));
    m_arrowButton->setIconSize(size);
    m_arrowButton->setIcon(QIcon(cornerArrowPixmap(m_expanded)));
}

// A style sheet of its own would be parsed for every row of a long level, and would give each
// name label a style of its own; the colour alone is the same look.
void PvDirListSubLabel::applyLabelColour(bool on)
{
    if (!m_nameLabel)
        return;
    QPalette palette = m_nameLabel->palette();
    palette.setColor(QPalette::WindowText, labelColour(on));
    m_nameLabel->setPalette(palette);
}

void PvDirListSubLabel::onClicked()
{
    m_expanded = !m_expanded;
    restyle();
    emit clicked(true);
}

void PvDirListSubLabel::onAutoUploadToCloud(bool enable)
{
    PvDirListWidget *sourcePane = pane();
    if (sourcePane && sourcePane->host().ensureCloudAgreement())
        emit autoUploadToCloud(m_path, enable);
}

// The row stays lit while its menu is open over it.
void PvDirListSubLabel::leaveEvent(QEvent *event)
{
    if (m_backupMenu && m_backupMenu->isVisible()) {
        update();
        QWidget::leaveEvent(event);
        return;
    }
    PvCommonDirWidget::leaveEvent(event);
}

void PvDirListSubLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        onClicked();
    } else if (event->button() == Qt::RightButton) {
        showBackupMenu();
        setHovered(true);
    }
    QWidget::mouseReleaseEvent(event);
}

// Only a folder that is backed up, or could be, has something to offer.
void PvDirListSubLabel::showBackupMenu()
{
    PvDirListWidget *sourcePane = pane();
    if (!sourcePane
        || (!sourcePane->cloud().isAutoBackupFolder(m_path)
            && !sourcePane->host().isFolderBackupAllowed(m_path)))
        return;
    if (!m_backupMenu) {
        m_backupMenu = new PvListRightMenu(m_path, sourcePane->cloud(), this);
        m_backupMenu->setProperty("files", m_path);
        m_backupMenu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        connect(m_backupMenu, &PvListRightMenu::autoUploadToCloud, this,
                &PvDirListSubLabel::onAutoUploadToCloud);
        connect(m_backupMenu, &QMenu::aboutToHide, this, &PvCommonDirWidget::onMenuAboutToHide);
    }
    if (!m_backupMenu->isVisible())
        m_backupMenu->popup(QCursor::pos());
}

void PvDirListSubLabel::resizeEvent(QResizeEvent *event)
{
    PvCommonDirWidget::resizeEvent(event);
    m_nameLabel->setFixedWidth(qMax(0, width() - m_nameLabel->x() - dpiScaled(kLabelRightGap)));
}
