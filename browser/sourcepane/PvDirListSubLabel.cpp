#include "browser/sourcepane/PvDirListSubLabel.h"

#include "browser/sourcepane/ListCommonTitleType.h"
#include "foundation/helpers/FileHelpers.h"
#include "platform/suite/DpiScale.h"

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
    const QStorageInfo volume(path);
    if (volume.isValid() && QDir::cleanPath(volume.rootPath()) == QDir::cleanPath(path)
        && !volume.displayName().isEmpty())
        return volume.displayName();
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
    placeholder->setFixedSize(dpiScaled(kArrowSpace), dpiScaled(16));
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
}

void PvDirListSubLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_expanded = !m_expanded;
        emit clicked(true);
    }
    QWidget::mouseReleaseEvent(event);
}

void PvDirListSubLabel::resizeEvent(QResizeEvent *event)
{
    PvCommonDirWidget::resizeEvent(event);
    m_nameLabel->setFixedWidth(qMax(0, width() - m_nameLabel->x() - dpiScaled(kLabelRightGap)));
}
