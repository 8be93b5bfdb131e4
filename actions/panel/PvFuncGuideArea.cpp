/*
 * Shows a pile of thumbnail cards with a column of labels and buttons below it, chosen by a mode.
 * setFolder(), setPictureCount() and setPictures() store the new state, prepare the thumbnails and
 * then call initPanel(), which either rebuilds the column or, if the mode is the same, renews its
 * texts. The pile is not a widget: paintEvent() draws it from m_thumbnails into the space left by
 * the top margin. Parts that a mode does not use are null pointers, which is why the methods test
 * them before use. Clicks are carried out by the host and cloud services.
 */
#include "actions/panel/PvFuncGuideArea.h"

#include "actions/panel/FuncGuideCloud.h"
#include "actions/panel/FuncGuideHost.h"
#include "actions/panel/PvAddToAblumMenu.h"
#include "actions/panel/PvAlbumsWidget.h"
#include "actions/panel/PvPictureInfoWidget.h"
#include "foundation/services/LocalFileServices.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionMultiFilesWidget.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextBrowser>
#include <QTransform>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace {

constexpr int kWidth = 202;
constexpr int kFontPixelSize = 14;
constexpr int kCardSize = 154;
constexpr int kCardRadius = 8;
constexpr int kPileSize = 182;
constexpr int kPileX = 10;
constexpr int kPileY = 4;
constexpr int kSideMargin = 24;
constexpr int kTopMarginSelection = 198;
constexpr int kTopMargin = 184;
constexpr int kContentWidth = 154;
constexpr int kLabelHeight = 22;
constexpr int kHeadSpacing = 20;
constexpr int kFolderSpacing = 6;
constexpr int kButtonHeight = 32;
constexpr int kButtonSpacing = 8;
constexpr int kButtonRadius = 6;
constexpr int kBackupFontPixelSize = 12;
constexpr int kBackupTextWidth = 126;
constexpr int kSwitchIconWidth = 26;
constexpr int kSwitchIconHeight = 14;
constexpr int kSwitchHeight = 16;
// A cap on the displayed number only: 1200 selected pictures read as 500.
constexpr int kMaximumSelectedShown = 500;
constexpr int kMenuWidth = 170;
constexpr int kMenuExtraHeight = 22;
constexpr int kMenuOffsetX = 8;
constexpr int kMenuOffsetY = 4;
const QColor kVeil(17, 19, 23, 20);

// Compares the strings as they are, so a path that ends in an extra slash does not match.
bool isSameFolder(const QString &path, QStandardPaths::StandardLocation location)
{
    return path == QStandardPaths::writableLocation(location);
}

bool isSelectionMode(int mode)
{
    return mode == PvFuncGuideArea::MultiWithLocal || mode == PvFuncGuideArea::MultiUploaded;
}

bool isSingleMode(int mode)
{
    return mode == PvFuncGuideArea::SingleLocal || mode == PvFuncGuideArea::SingleUploaded;
}

// The pile's angle of the entry at index, of count entries.
qreal cardAngle(int index, int count)
{
    // A lone card lies straight.
    if (count == 1)
        return 0;
    // Of two cards the lower one is straight and the upper one is turned by -10 degrees.
    if (count == 2)
        return index == 0 ? 0 : -10;
    // From three on, the last three get 0, -10 and -5 degrees from bottom to top. With count 5
    // these are indexes 2, 3 and 4.
    if (index == count - 3)
        return 0;
    return index == count - 2 ? -10 : -5;
}

// Takes the pointer by reference so that the member itself becomes null and later null tests hold.
template<typename Part> void deleteAndClear(Part *&part)
{
    delete part;
    part = nullptr;
}

} // namespace

PvFuncGuideArea::PvFuncGuideArea(const FuncGuideServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(dpiScaled(kWidth));
    QFont panelFont = font();
    panelFont.setPixelSize(dpiScaled(kFontPixelSize));
    setFont(panelFont);
    // From here on the skin event can reach event(); the destructor undoes the registration.
    registerSkinWidget(m_skinHandle, this);
}

PvFuncGuideArea::~PvFuncGuideArea()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvFuncGuideArea::setFolder(const QString &folderPath)
{
    m_thumbnails.clear();
    m_folderPath = folderPath;
    m_pictures.clear();
    // A count of 0 also makes rebuildThumbnails() return early, so the folder picture set below
    // survives the applySkin() call in initPanel().
    m_selectedCount = 0;
    m_thumbnails.push_back(folderThumbnail());
    initPanel(Folder, false, false);
    update();
}

void PvFuncGuideArea::setPictureCount(int count)
{
    m_thumbnails.clear();
    // setSelectedCount() tells a count panel from a folder panel by this path being empty.
    m_folderPath.clear();
    m_pictures.clear();
    m_selectedCount = 0;
    m_pictureCount = count;
    m_thumbnails.push_back(folderThumbnail());
    initPanel(CountOnly, false, false);
    // A negative count means there is no total to show, so the label is hidden.
    if (m_folderLabel)
        m_folderLabel->setVisible(m_pictureCount >= 0);
    update();
}

void PvFuncGuideArea::setPictures(const std::vector<FuncGuidePictureInfo> &pictures,
                                  bool inCloudAlbum)
{
    m_thumbnails.clear();
    m_pictures = pictures;
    // The mode follows the host's selection, not the size of the list passed in.
    m_selectedCount = m_services.host.selectedFiles().size();
    // Stays in force when nothing is selected; the panel then describes the folder path stored
    // earlier.
    int mode = Folder;
    if (m_selectedCount == 0) {
        m_thumbnails.push_back(folderThumbnail());
    } else if (m_selectedCount == 1) {
        // The list may be empty although the host reports a selection; the picture then counts as
        // local.
        mode = !m_pictures.empty() && m_pictures[0].uploaded ? SingleUploaded : SingleLocal;
    } else {
        // One picture that is not uploaded is enough: nine uploaded and one local give
        // MultiWithLocal, and with it the upload button.
        const bool anyLocal
            = std::any_of(m_pictures.begin(), m_pictures.end(),
                          [](const FuncGuidePictureInfo &picture) { return !picture.uploaded; });
        mode = anyLocal ? MultiWithLocal : MultiUploaded;
    }
    // Needed here because initPanel() does not touch the cards when the mode is unchanged. With no
    // selection it leaves the folder picture in place.
    rebuildThumbnails();
    initPanel(mode, inCloudAlbum, false);
    update();
}

// With a selection this just rewrites the label, if there is one. Without a selection it switches
// to the count panel, unless a folder path is set.
void PvFuncGuideArea::setSelectedCount(bool hasSelection, int count)
{
    m_pictureCount = count;
    if (hasSelection && m_selectedLabel)
        m_selectedLabel->setText(tr("selected %n", nullptr, qMin(count, kMaximumSelectedShown)));
    else if (!hasSelection && m_folderPath.isEmpty())
        setPictureCount(count);
}

void PvFuncGuideArea::updateBackupState(const QString &folderPath, bool on)
{
    // News about another folder is ignored, as is any news while the panel has no backup switch.
    if (folderPath.isEmpty() || folderPath != m_folderPath || !m_backupSwitch)
        return;
    setBackupSwitch(on);
    if (m_backupText)
        m_backupText->setText(backupText(on));
}

void PvFuncGuideArea::refresh()
{
    // The last argument gets past the shortcut for an unchanged mode, so the whole column is
    // deleted and built again.
    initPanel(m_mode, false, true);
}

QImage PvFuncGuideArea::folderThumbnail() const
{
    const int side = dpiScaled(kCardSize);
    const QPixmap picture = skinPicture(QStringLiteral("lumigrid/folderThumbnail"));
    // A missing skin picture gives a null image, for which paintEvent() draws nothing.
    if (picture.isNull())
        return {};
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}

// Builds one square card in layers: background, picture, then border with an optional veil. The
// picture keeps its proportions and is centred; at scale 1 a 300 x 150 image becomes 154 x 77 and
// is drawn at x 0, y 38.
QImage PvFuncGuideArea::thumbnailCard(const QImage &source, bool dimmed) const
{
    const int side = dpiScaled(kCardSize);
    const qreal radius = dpiScaled(kCardRadius);
    const QImage picture = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const PhotoOptionRoot *options = applicationOptionRoot();
    // Without skin options the fixed colours below are used instead.
    const PhotoOptionMultiFilesWidget *look = options ? options->multiFilesWidget() : nullptr;

    QPixmap card(side, side);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look ? look->fillBg() : QColor(245, 248, 252));
    painter.drawPath(shape);
    // The clip that rounds the picture's corners must be lifted before the border is drawn, or it
    // would cut off the outer half of the line.
    painter.save();
    painter.setClipPath(shape);
    painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    painter.restore();
    painter.setPen(QPen(look ? look->bd() : QColor(17, 19, 23, 26), 1));
    // The veil is filled in the same pass as the border, so it covers the picture as well as the
    // background.
    painter.setBrush(dimmed ? QBrush(kVeil) : QBrush(Qt::NoBrush));
    painter.drawPath(shape);
    painter.end();
    return card.toImage();
}

void PvFuncGuideArea::rebuildThumbnails()
{
    // Returns without clearing, so a folder picture already in the pile is kept.
    if (m_selectedCount < 1 || m_pictures.empty())
        return;
    m_thumbnails.clear();
    const int count = static_cast<int>(m_pictures.size());
    // At most the last three pictures form the pile: of five, indexes 2, 3 and 4.
    for (int index = std::max(count - 3, 0); index < count; ++index) {
        // A picture without an image is skipped, and the others keep the angles of their own
        // positions.
        const QImage &thumbnail = m_pictures[index].image;
        if (thumbnail.isNull())
            continue;
        QTransform rotation;
        rotation.rotate(cardAngle(index, count));
        // Every card but the last, which lies on top, is dimmed.
        const bool dimmed = count >= 2 && index != count - 1;
        // Rotation enlarges the image to its bounding box. At 10 degrees a 154 card needs about
        // 179, which still fits the pile's 182.
        m_thumbnails.push_back(
            thumbnailCard(thumbnail, dimmed).transformed(rotation, Qt::SmoothTransformation));
    }
}

void PvFuncGuideArea::paintEvent(QPaintEvent *)
{
    const int side = dpiScaled(kPileSize);
    QPixmap pile(side, side);
    pile.fill(Qt::transparent);
    QPainter pilePainter(&pile);
    pilePainter.setRenderHint(QPainter::Antialiasing);
    // Later images cover earlier ones. Each is centred by its own size, so rotated cards share one
    // midpoint: an unrotated 154 card starts at (182 - 154) / 2 = 14.
    for (const QImage &image : m_thumbnails)
        pilePainter.drawImage(int((side - image.width()) * 0.5), int((side - image.height()) * 0.5),
                              image);
    pilePainter.end();
    QPainter painter(this);
    painter.drawPixmap(dpiScaled(kPileX), dpiScaled(kPileY), pile);
}

// Builds the column for a mode. Each build step adds its own share to height, which ends up as the
// widget's minimum height. At scale 1, MultiWithLocal outside a cloud album needs 198 + 22 + 20
// for the head and 4 * (32 + 8) for the buttons, 400 in all.
void PvFuncGuideArea::initPanel(int mode, bool inCloudAlbum, bool force)
{
    // With the same mode the existing widgets fit and are kept, which avoids deleting and
    // recreating them on each update.
    if (mode == m_mode && m_built && !force) {
        renewTexts();
        return;
    }
    // Has to come before the new layout is created, since a widget accepts one layout at a time.
    clearPanel();
    // Set before the build steps, which read m_mode to choose their parts.
    m_mode = mode;
    const int top = dpiScaled(isSelectionMode(mode) ? kTopMarginSelection : kTopMargin);
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(dpiScaled(kSideMargin), top, dpiScaled(kSideMargin), 0);
    int height = top;
    buildHead(height);
    if (mode == Folder)
        buildBackupRow(height);
    // Compares numeric values, so reordering the modes changes which panels get buttons.
    if (mode <= MultiUploaded)
        buildButtons(inCloudAlbum, height);
    setMinimumHeight(height);
    // New labels carry no colours yet, so the skin is applied after every rebuild.
    applySkin();
    m_built = true;
}

void PvFuncGuideArea::renewTexts()
{
    if (isSingleMode(m_mode)) {
        if (m_pictureInfo && !m_pictures.empty())
            m_pictureInfo->setInfo(m_pictures[0], true);
    } else if (isSelectionMode(m_mode)) {
        if (m_selectedLabel)
            m_selectedLabel->setText(selectedText());
    } else if (m_folderLabel) {
        // Covers both the folder and the count panel; folderNameText() tells them apart.
        m_folderLabel->setText(folderNameText());
        // The folder may have changed although the mode did not, so its backup state is asked for
        // again.
        if (m_mode == Folder && m_backupText)
            refreshBackupState();
    }
}

void PvFuncGuideArea::buildHead(int &height)
{
    if (isSingleMode(m_mode)) {
        m_pictureInfo = new PvPictureInfoWidget(m_services, this);
        // An empty picture list is shown as a default-constructed info.
        m_pictureInfo->setInfo(m_pictures.empty() ? FuncGuidePictureInfo() : m_pictures[0], true);
        m_layout->addWidget(m_pictureInfo);
        m_layout->addSpacing(dpiScaled(kHeadSpacing));
        height += m_pictureInfo->height() + dpiScaled(kHeadSpacing);
        connect(m_pictureInfo, &PvPictureInfoWidget::funcClicked, this,
                &PvFuncGuideArea::onFuncClicked);
    } else if (isSelectionMode(m_mode)) {
        m_selectedLabel = addLabel(selectedText(), QStringLiteral("SelectedNumLabel"));
        m_layout->addSpacing(dpiScaled(kHeadSpacing));
        // The layout has not sized the label yet, so its minimum height is counted rather than its
        // current one.
        height += m_selectedLabel->minimumHeight() + dpiScaled(kHeadSpacing);
    } else {
        // Created empty and filled afterwards, because folderNameText() also sets the tooltip on
        // m_folderLabel and needs the label to exist.
        m_folderLabel = addLabel(QString(), QStringLiteral("FolderNameLabel"));
        m_folderLabel->setText(folderNameText());
        m_layout->addSpacing(dpiScaled(kFolderSpacing));
        height += m_folderLabel->minimumHeight() + dpiScaled(kFolderSpacing);
    }
}

QLabel *PvFuncGuideArea::addLabel(const QString &text, const QString &role)
{
    auto *label = new QLabel(text, this);
    label->setProperty("qtspyName", QStringLiteral("PvFuncGuideArea_") + role);
    label->setFont(font());
    label->setMinimumSize(dpiScaled(kContentWidth), dpiScaled(kLabelHeight));
    m_layout->addWidget(label);
    return label;
}

void PvFuncGuideArea::buildBackupRow(int &height)
{
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(row);

    m_backupText = new QTextBrowser(this);
    QFont textFont = font();
    textFont.setPixelSize(dpiScaled(kBackupFontPixelSize));
    m_backupText->setFont(textFont);
    m_backupText->setFixedWidth(dpiScaled(kBackupTextWidth));
    // The wrap width has to match the browser's width, as the document's height is computed from
    // it.
    m_backupText->document()->setTextWidth(dpiScaled(kBackupTextWidth));
    m_backupText->document()->setDocumentMargin(0);
    m_backupText->setReadOnly(true);
    m_backupText->setCursorWidth(0);
    m_backupText->setTextInteractionFlags(Qt::NoTextInteraction);
    m_backupText->setFocusPolicy(Qt::NoFocus);
    QPalette palette = m_backupText->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_backupText->setPalette(palette);
    m_backupText->setFrameShape(QFrame::NoFrame);
    QTextBrowser *text = m_backupText;
    // Keeps the browser exactly as high as its wrapped text. The direct connection resizes it
    // within setText(), so the height can be read right afterwards.
    connect(
        text->document(), &QTextDocument::contentsChanged, text,
        [text] { text->setFixedHeight(qCeil(text->document()->size().height())); },
        Qt::DirectConnection);
    row->addWidget(m_backupText, 0, Qt::AlignLeft);

    m_backupSwitch = new KSvgPushButton(this);
    m_backupSwitch->setFocusPolicy(Qt::NoFocus);
    m_backupSwitch->setSkinOption("PushButtonBackup");
    m_backupSwitch->setIconSize(QSize(dpiScaled(kSwitchIconWidth), dpiScaled(kSwitchIconHeight)));
    m_backupSwitch->setFixedSize(dpiScaled(kSwitchIconWidth), dpiScaled(kSwitchHeight));
    m_backupSwitch->setIconMode(1);
    m_backupSwitch->setCursor(Qt::PointingHandCursor);
    m_backupSwitch->setProperty("qtspyName", QStringLiteral("PvFuncGuideArea_BackupBtn"));
    connect(m_backupSwitch, &QAbstractButton::clicked, this, &PvFuncGuideArea::onFolderAutoBackUp);
    row->addWidget(m_backupSwitch, 0, Qt::AlignRight);

    // Runs after the switch exists, because backupText() returns nothing without it. It must also
    // precede the next line, since it sets the text that determines the height.
    refreshBackupState();
    height += m_backupText->height();
}

void PvFuncGuideArea::buildButtons(bool inCloudAlbum, int &height)
{
    // Uploading is offered only if at least one picture may still be local.
    const bool withUpload = m_mode == SingleLocal || m_mode == MultiWithLocal;
    if (withUpload)
        m_uploadButton = addButton(tr("upload to cloud"), "PvNewTipsRightBtn", 0,
                                   QStringLiteral("UploadBtn"), height);
    // Inside a cloud album this button is left out. Without an upload button above it, it takes
    // over that button's skin option and spacing.
    if (!inCloudAlbum)
        m_addToAlbumButton
            = addButton(tr("add to album"), withUpload ? "PvNewTipsLeftBtn" : "PvNewTipsRightBtn",
                        withUpload ? 1 : 0, QStringLiteral("AddToAlbumBtn"), height);
    const bool batch = isSelectionMode(m_mode);
    m_editButton = addButton(batch ? tr("batch edit") : tr("edit"), "PvNewTipsLeftBtn", 1,
                             QStringLiteral("EditBtn"), height);
    m_printButton = addButton(batch ? tr("batch print") : tr("print"), "PvNewTipsLeftBtn", 1,
                              QStringLiteral("PrintBtn"), height);
    // Both optional buttons are null when this panel does not have them, as clearPanel() reset
    // them.
    if (m_uploadButton)
        connect(m_uploadButton, &QAbstractButton::clicked, this, &PvFuncGuideArea::onUploadToCloud);
    if (m_addToAlbumButton)
        connect(m_addToAlbumButton, &QAbstractButton::clicked, this,
                &PvFuncGuideArea::onAddToAlbum);
    connect(m_editButton, &QAbstractButton::clicked, this, &PvFuncGuideArea::onPictureEdit);
    connect(m_printButton, &QAbstractButton::clicked, this, &PvFuncGuideArea::onPicturePrint);
}

KSvgPushButton *PvFuncGuideArea::addButton(const QString &text, const char *option, int spacing,
                                           const QString &role, int &height)
{
    auto *button = new KSvgPushButton(text, this);
    button->setMinimumSize(dpiScaled(kContentWidth), dpiScaled(kButtonHeight));
    button->setFont(font());
    button->setStyleMetrics(dpiScaled(kButtonRadius), dpiScaled(kButtonRadius));
    button->setSkinOption(option);
    button->setIconSpacing(spacing);
    button->setProperty("qtspyName", QStringLiteral("PvFuncGuideArea_") + role);
    m_layout->addSpacing(dpiScaled(kButtonSpacing));
    m_layout->addWidget(button);
    // Counts the gap above the button as well: 32 + 8 = 40 per button at scale 1.
    height += button->minimumHeight() + dpiScaled(kButtonSpacing);
    return button;
}

void PvFuncGuideArea::clearPanel()
{
    // Before the first build there is nothing to delete.
    if (!m_built)
        return;
    deleteAndClear(m_printButton);
    deleteAndClear(m_editButton);
    // The menu goes before the button it was created with. If the button owned it, the reverse
    // order would delete it twice.
    deleteAndClear(m_albumMenu);
    deleteAndClear(m_addToAlbumButton);
    deleteAndClear(m_uploadButton);
    deleteAndClear(m_backupSwitch);
    deleteAndClear(m_backupText);
    deleteAndClear(m_folderLabel);
    deleteAndClear(m_selectedLabel);
    deleteAndClear(m_pictureInfo);
    // Removes the nested backup row too and frees the widget for the next layout.
    deleteAndClear(m_layout);
}

QString PvFuncGuideArea::selectedText() const
{
    return tr("selected %n", nullptr, qMin(m_selectedCount, kMaximumSelectedShown));
}

// Not a plain getter: in count mode it may update m_pictureCount, otherwise it sets the label's
// tooltip to the full path.
QString PvFuncGuideArea::folderNameText()
{
    if (m_mode == CountOnly) {
        const int count = m_services.host.pictureCount();
        // A host answer of -1 leaves the last known count in place.
        if (count != -1)
            m_pictureCount = count;
        return m_pictureCount < 0 ? QString() : tr("total is %n", nullptr, m_pictureCount);
    }
    if (m_folderLabel)
        m_folderLabel->setToolTip(m_folderPath);
    if (isSameFolder(m_folderPath, QStandardPaths::DesktopLocation))
        return tr("desktop");
    if (isSameFolder(m_folderPath, QStandardPaths::PicturesLocation))
        return tr("pictures");
    if (isSameFolder(m_folderPath, QStandardPaths::DownloadLocation))
        return tr("download");
    // The root of a mounted volume is named after the volume.
    if (!m_folderPath.isEmpty()) {
        // Matches the mount point itself, not folders inside it: for a volume at /media/disk that
        // path gets the volume's name, while /media/disk/photos is shown as a path. Cleaning both
        // paths removes differences such as a trailing slash.
        const QStorageInfo volume(m_folderPath);
        if (volume.isValid() && !volume.isRoot()
            && QDir::cleanPath(volume.rootPath()) == QDir::cleanPath(m_folderPath))
            return volume.displayName() + tr("disk");
    }
    // Cuts long paths in the middle, so the start and the last folder tend to stay readable; the
    // tooltip has the whole path.
    return fontMetrics().elidedText(m_folderPath, Qt::ElideMiddle, dpiScaled(kContentWidth));
}

QString PvFuncGuideArea::folderWord() const
{
    if (isSameFolder(m_folderPath, QStandardPaths::DesktopLocation))
        return tr("desktop");
    if (isSameFolder(m_folderPath, QStandardPaths::PicturesLocation))
        return tr("pictures");
    if (isSameFolder(m_folderPath, QStandardPaths::DownloadLocation))
        return tr("download");
    return tr("folder");
}

// Also requires the switch, so a caller that gets true may use m_backupSwitch without a further
// test.
bool PvFuncGuideArea::isShownFolder() const
{
    return !m_folderPath.isEmpty() && QFileInfo(m_folderPath).isDir() && m_backupSwitch;
}

// An empty result means there is no folder to back up, and refreshBackupState() takes it as a
// reason to hide the row.
QString PvFuncGuideArea::backupText(bool on) const
{
    if (!isShownFolder())
        return {};
    return on ? tr("close %1 backup").arg(folderWord()) : tr("open %1 backup").arg(folderWord());
}

void PvFuncGuideArea::setBackupSwitch(bool on)
{
    if (!m_backupSwitch)
        return;
    m_backupSwitch->setIconName(on ? QStringLiteral("folder/switch/open")
                                   : QStringLiteral("folder/switch/close"));
    // This property is the stored on/off state; onFolderAutoBackUp() reads it to decide what a
    // click does.
    m_backupSwitch->setProperty("backup", on);
}

void PvFuncGuideArea::refreshBackupState()
{
    // The file service is not asked about an empty path.
    const bool allowed
        = !m_folderPath.isEmpty() && m_services.files.isFolderBackupAllowed(m_folderPath);
    const bool on = m_services.cloud.isAutoBackupFolder(m_folderPath);
    setBackupSwitch(on);
    QString text;
    if (m_backupText) {
        text = backupText(on);
        m_backupText->setText(text);
    }
    // A folder that is already backed up keeps its row even if backup is not allowed for it, so it
    // can still be switched off.
    const bool visible = on || (!text.isEmpty() && allowed);
    if (m_backupText)
        m_backupText->setVisible(visible);
    if (m_backupSwitch)
        m_backupSwitch->setVisible(visible);
}

void PvFuncGuideArea::onUploadToCloud()
{
    FuncGuideHost &host = m_services.host;
    // The agreement is checked first, even if there turns out to be nothing to upload.
    if (!host.ensureCloudAgreement(true, true, QString()) || m_pictures.empty())
        return;
    QStringList files;
    // Skips what is already in the cloud: of three pictures with one uploaded, two paths are sent.
    for (const FuncGuidePictureInfo &picture : m_pictures) {
        if (!picture.uploaded)
            files.append(picture.path);
    }
    m_services.cloud.uploadLocalFiles(files);
    host.reportAlbumFunClick(host.sourceName(QString()), QStringLiteral("backup"));
}

void PvFuncGuideArea::onAddToAlbum()
{
    if (!m_addToAlbumButton)
        return;
    // Created on the first click and reused until clearPanel() deletes it.
    if (!m_albumMenu) {
        m_albumMenu = new PvAddToAblumMenu(m_services, m_addToAlbumButton);
        m_albumMenu->setFixedWidth(dpiScaled(kMenuWidth));
        m_albumMenu->setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
    }
    PvAlbumsWidget *albums = m_albumMenu->albumsWidget();
    // Refilled on each click so that the list is current, and before the menu is sized, as this
    // call sets the list's height.
    albums->setAlbums(m_services.host.cloudAlbums());
    // With no albums at scale 1 this gives 32 + 22 = 54.
    m_albumMenu->setFixedHeight(albums->height() + dpiScaled(kMenuExtraHeight));
    if (!m_albumMenu->isVisible()) {
        // The button's position is relative to this panel, so the panel's mapToGlobal() converts
        // it. The menu opens 8 to the left and overlaps the button's lower edge by 4.
        const QPoint corner(m_addToAlbumButton->x() - dpiScaled(kMenuOffsetX),
                            m_addToAlbumButton->y() + m_addToAlbumButton->height()
                                - dpiScaled(kMenuOffsetY));
        m_albumMenu->popup(mapToGlobal(corner));
    }
    m_services.host.reportAlbumFunClick(m_services.host.sourceName(QString()),
                                        QStringLiteral("add"));
}

void PvFuncGuideArea::onPictureEdit()
{
    // Asks the host at the time of the click; an empty selection counts as single.
    const bool single = m_services.host.selectedFiles().size() <= 1;
    onFuncClicked(QStringLiteral("Crop"),
                  single ? QStringLiteral("editor") : QStringLiteral("batch editor"));
}

void PvFuncGuideArea::onPicturePrint()
{
    const bool single = m_services.host.selectedFiles().size() <= 1;
    onFuncClicked(QStringLiteral("PhotoPrint"),
                  single ? QStringLiteral("print") : QStringLiteral("batch print"));
}

void PvFuncGuideArea::onFolderAutoBackUp()
{
    FuncGuideHost &host = m_services.host;
    if (!host.ensureCloudAgreement(true, true, QString()) || !isShownFolder())
        return;
    // A click asks for the opposite of the stored state.
    const bool enable = !m_backupSwitch->property("backup").toBool();
    // Any result but 0 is a failure. The switch has not been changed yet, so it goes on showing
    // the old state.
    if (m_services.cloud.setAutoBackupFolder(m_folderPath, enable) != 0) {
        host.showTip(tr("unSupport to cloud"), true);
        return;
    }
    setBackupSwitch(enable);
    if (m_backupText)
        m_backupText->setText(backupText(enable));
    host.reportAlbumFunClick(host.sourceName(QString()),
                             enable ? QStringLiteral("open autobackup")
                                    : QStringLiteral("close autobackup"));
}

// Shared end of the edit and print buttons and of the picture info's own signal: opens the tool,
// then reports the click under the given name.
void PvFuncGuideArea::onFuncClicked(const QString &tool, const QString &click)
{
    FuncGuideHost &host = m_services.host;
    host.openWithTool(tool, QStringLiteral("album_func"));
    host.reportAlbumFunClick(host.sourceName(QString()), click);
}

bool PvFuncGuideArea::event(QEvent *event)
{
    // Handled completely here; QWidget does not see the skin event.
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QWidget::event(event);
}

void PvFuncGuideArea::applySkin()
{
    // The "phantom" skin gets light text, any other skin dark text.
    const bool dark = m_services.settings.skin() == QLatin1String("phantom");
    const QString labelStyle = dark ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                    : QStringLiteral("QLabel{color:#333840}");
    if (m_selectedLabel)
        m_selectedLabel->setStyleSheet(labelStyle);
    if (m_folderLabel)
        m_folderLabel->setStyleSheet(labelStyle);
    if (m_backupText)
        m_backupText->setStyleSheet(
            dark ? QStringLiteral("QTextBrowser{color:rgba(245, 249, 255, 60%)}")
                 : QStringLiteral("QTextBrowser{color:#6D7582}"));
    // The cards have skin colours painted into them, so they must be drawn again; a style sheet
    // would not reach them.
    rebuildThumbnails();
}
