/*
 * Runs one reusable thumbnail cell: it paints a picture, turns mouse input into selection,
 * opening, dragging and menus, and shows transfers as a badge. setFileInfo or setPath binds the
 * cell to a picture, setThumbnail hands it the pixels, and reset drops them again. refreshView
 * derives the badge and the check box from the hover, selection, load and upload flags and asks
 * for a repaint, so it follows changes to those flags. Two timers run the hover card. After a drag
 * the cell returns to its place once both the flight and the drag have ended.
 */
#include "browser/cell/PvFilesListWidget.h"

#include "browser/cell/CellHost.h"
#include "browser/cell/PvCloudStatusBtn.h"
#include "browser/cell/PvFileInfoHoverWidget.h"
#include "browser/pictures/CloudFileId.h"
#include "browser/pictures/PictureEntry.h"
#include "cloud/placeholders/PvCloudMgr.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionMultiFilesWidget.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/widgets/PCheckBox.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

constexpr int kSmallCell = 76;
constexpr int kHideCheckMs = 200;
constexpr int kDragFlightMs = 300;
// The cell comes back a moment after its flight ended, unless the drag still runs.
constexpr int kDragResetDelayMs = 50;

struct BadgeLook
{
    const char *icon;
    const char *tip;
};

// Indexed by badge state: not uploaded, uploading, uploaded, upload failed, downloading,
// download failed.
constexpr BadgeLook kBadges[] = {
    { "lumigrid/thumbnail/backup-default", QT_TRANSLATE_NOOP("PvFilesListWidget", "unUpload") },
    { "lumigrid/thumbnail/cloud-doing", QT_TRANSLATE_NOOP("PvFilesListWidget", "uploading") },
    { "lumigrid/thumbnail/backup-finished", QT_TRANSLATE_NOOP("PvFilesListWidget", "uploaded") },
    { "lumigrid/thumbnail/backup-failed", QT_TRANSLATE_NOOP("PvFilesListWidget", "uploadFailed") },
    { "lumigrid/thumbnail/cloud-doing", QT_TRANSLATE_NOOP("PvFilesListWidget", "downloading") },
    { "lumigrid/thumbnail/backup-failed",
      QT_TRANSLATE_NOOP("PvFilesListWidget", "downloadFailed") },
};

// Null when the application runs another style; cellColours passes that on, and painting then uses
// fixed colours.
const PhotoStyle *applicationStyle()
{
    return qobject_cast<const PhotoStyle *>(QApplication::style());
}

const PhotoOptionMultiFilesWidget *cellColours()
{
    const PhotoStyle *style = applicationStyle();
    return style && style->optionRoot() ? style->optionRoot()->multiFilesWidget() : nullptr;
}

// A time of zero or below counts as unknown and gives an empty text, not a date in 1970.
QString dateText(qint64 secondsSinceEpoch)
{
    return secondsSinceEpoch > 0
        ? QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toString(QStringLiteral("yyyy-MM-dd"))
        : QString();
}

} // namespace

PvFilesListWidget::PvFilesListWidget(CellHost &host, const QString &path, QWidget *parent,
                                     bool small)
    : QWidget(parent)
    , m_host(host)
    , m_small(small)
{
    setFixedSize(edge(), edge());
    setFocusPolicy(Qt::ClickFocus);
    setProperty("qtspyName", QStringLiteral("PvFilesListWidget"));
    m_checkBox = new PCheckBox("lumigrid/thumbnail/checkbox", QSize(dpiScaled(16), dpiScaled(16)),
                               this, 8, PCheckBox::FixedIconKind);
    m_checkBox->setFixedSize(dpiScaled(16), dpiScaled(16));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setProperty("qtspyName", QStringLiteral("PvFilesListWidget_Checkbox"));
    m_checkBox->hide();
    connect(m_checkBox, &QCheckBox::toggled, this, &PvFilesListWidget::onCheckBoxToggled);
    m_cloudBadge = new PvCloudStatusBtn(this);
    connect(m_cloudBadge, &QPushButton::clicked, this, &PvFilesListWidget::onCloudStatus);
    // m_cardPath keeps the first path, from which ensureHoverCard builds the card even after
    // m_path has moved on.
    m_cardPath = m_path = m_info.path = path;
    m_isCloud = isCloudFileId(path);
    // A cloud picture has no local file to ask, so its facts count as read from the start.
    m_localFactsRead = m_isCloud;
    connect(&m_showTimer, &QTimer::timeout, this, &PvFilesListWidget::onShowHoverInfo);
    connect(&m_hideTimer, &QTimer::timeout, this, &PvFilesListWidget::onHideHoverInfo);
}

PvFilesListWidget::~PvFilesListWidget()
{
    // The card is created without a parent, so Qt does not free it with the cell. Deleting a null
    // pointer does nothing when no card was built.
    delete m_hoverCard;
}

// The card is a window of its own; a grid holds hundreds of cells, and most are never rested on,
// so each card is built the first time it is shown, as it would stand by then had it been built
// with the cell: made for the cell's first path and moved on to its current one.
PvFileInfoHoverWidget *PvFilesListWidget::ensureHoverCard()
{
    if (m_hoverCard)
        return m_hoverCard;
    m_hoverCard = new PvFileInfoHoverWidget(m_cardPath);
    m_hoverCard->setProperty("qtspyName", QStringLiteral("PvFilesListWidget_HoverWidget"));
    if (!m_isCloud)
        m_hoverCard->setPath(m_path);
    // Hands over a size that arrived before the card existed; setCardPictureSize remembers it for
    // this moment.
    m_hoverCard->setPictureSize(m_cardPictureSize);
    return m_hoverCard;
}

void PvFilesListWidget::setCardPictureSize(const QSize &size)
{
    m_cardPictureSize = size;
    if (m_hoverCard)
        m_hoverCard->setPictureSize(size);
}

bool PvFilesListWidget::isHoverCardVisible() const
{
    return m_hoverCard && m_hoverCard->isVisible();
}

void PvFilesListWidget::hideHoverCard()
{
    if (m_hoverCard)
        m_hoverCard->hide();
}

int PvFilesListWidget::edge() const
{
    return m_small ? dpiScaled(kSmallCell) : MultiHelper::thumbnailCellSize();
}

// A cell is bound to another picture at every scroll step; the file is asked only when its facts
// are first wanted, by a selection or a card.
const FuncGuidePictureInfo &PvFilesListWidget::info() const
{
    if (!m_localFactsRead) {
        // The flag is set before the file is asked, so a missing file is not asked again at each
        // call; binding the cell to another picture clears it.
        m_localFactsRead = true;
        readLocalFileInfo();
    }
    return m_info;
}

// Called from the const info(), so it writes to mutable members. A missing file leaves the facts
// as they were bound, and a file system without birth times gives the modification date instead.
void PvFilesListWidget::readLocalFileInfo() const
{
    const QFileInfo file(m_path);
    if (!file.isFile())
        return;
    m_info.fileSize = file.size();
    m_info.name = file.fileName();
    m_info.createdDate = file.birthTime().isValid()
        ? file.birthTime().toString(QStringLiteral("yyyy-MM-dd"))
        : file.lastModified().toString(QStringLiteral("yyyy-MM-dd"));
}

// Looks at the disk at each call, so a file deleted since loading is noticed. A path that is no
// file still passes if it parses as a cloud id above zero.
bool PvFilesListWidget::isValidFile() const
{
    if (m_path.isEmpty())
        return false;
    if (QFileInfo(m_path).isFile())
        return true;
    qint64 id = 0;
    return parseCloudFileId(m_path, &id) && id > 0;
}

bool PvFilesListWidget::isPointerInside() const
{
    // The visible region leaves out what the scroll area clips and is empty for a hidden cell. The
    // hover card is a separate window, so a pointer resting on the card above the cell still
    // counts as inside.
    return visibleRegion().contains(mapFromGlobal(QCursor::pos()));
}

bool PvFilesListWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return onMousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        // A move that starts no drag goes on to the base class, as do the other events that are
        // not fully handled here.
        if (onMouseMove(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            onLeftRelease(mouse);
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            onRightRelease();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_loaded) {
            onDoubleClick(mouse);
            return true;
        }
        break;
    }
    case QEvent::Enter:
        if (m_loaded && isPointerInside()) {
            // A timer already running is left alone, so entering again does not lengthen the wait.
            // Cells without a thumbnail do not react to the pointer.
            if (!m_showTimer.isActive())
                m_showTimer.start(m_hoverDelayMs);
            m_hideTimer.stop();
            m_hovered = true;
            refreshView();
        }
        break;
    case QEvent::Leave:
        // The card may have come up under the pointer: the hide timer tells whether the
        // pointer really left.
        m_hovered = isHoverCardVisible();
        m_hideTimer.start(kHideCheckMs);
        refreshView();
        break;
    case QEvent::Wheel:
        // Scrolling slides another picture under the pointer, so the card goes first; the event
        // still reaches the base class, which leaves it for the grid to scroll.
        hideHoverInfo();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PvFilesListWidget::onMousePress(QMouseEvent *event)
{
    event->accept();
    // A picture whose file went away is reported as if opened: the owner tells the user and
    // drops it.
    if (m_loaded && !isValidFile()) {
        emit sigDoubleClicked(m_path);
        return true;
    }
    if (m_isCloud || event->button() != Qt::LeftButton)
        return true;
    // The start of a possible drag, against which onMouseMove measures the distance. Cloud cells
    // stop before this because they cannot be dragged.
    m_pressPos = event->pos();
    return true;
}

bool PvFilesListWidget::onMouseMove(QMouseEvent *event)
{
    if (!m_host.isGridPageShown() || m_isCloud || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPoint moved = event->pos() - m_pressPos;
    const int threshold = dpiScaled(5);
    // Passing the threshold on one axis is enough: unscaled, a move of (6, 0) starts a drag, while
    // (5, 5) is still a click.
    if (qAbs(moved.x()) <= threshold && qAbs(moved.y()) <= threshold)
        return false;
    // An unselected picture is first reported as a plain click, so the owner can select it before
    // the drag begins.
    if (!m_selected)
        emit sigClicked(m_path, false);
    m_showTimer.stop();
    m_host.onDragMove(this, event->pos());
    event->accept();
    return true;
}

void PvFilesListWidget::onLeftRelease(QMouseEvent *event)
{
    // A release that ends a rubber band is not a click and must not change this cell's selection.
    if (m_host.isRubberBandActive()) {
        refreshView();
        return;
    }
    // The area is larger than the 16-unit check box, so a near miss still toggles the selection
    // instead of counting as a click on the picture.
    const QRect checkArea(width() - dpiScaled(28), dpiScaled(4), dpiScaled(24), dpiScaled(24));
    if (event->modifiers() == Qt::ControlModifier || checkArea.contains(event->pos())) {
        setSelected(!m_checkBox->isChecked());
        refreshView();
        return;
    }
    // Both modifier tests compare for equality: Ctrl and Shift held together match neither, so
    // outside the check area that counts as a plain click.
    const bool shift = event->modifiers() == Qt::ShiftModifier;
    emit sigClicked(m_path, shift);
    // m_selected is read after sigClicked because the receiver may have just changed it; picture
    // information follows only for a cell that is selected by now.
    if (!shift && !m_path.isEmpty() && m_selected) {
        m_host.refreshPicInfo(m_path);
        emit checkBoxClicked(m_selected, info());
    }
    refreshView();
}

void PvFilesListWidget::onRightRelease()
{
    hideHoverInfo();
    // On a selected cell the menu works on the whole selection. On any other it works on this
    // picture alone, after a plain click has been reported.
    if (m_selected) {
        m_host.showPictureMenu(m_host.selectedFiles());
        return;
    }
    emit sigClicked(m_path, false);
    m_host.showPictureMenu({ m_path });
}

void PvFilesListWidget::onDoubleClick(QMouseEvent *event)
{
    event->accept();
    hideHoverInfo();
    qint64 fileId = 0;
    // Cloud pictures are opened through the cloud manager; local ones are left to the owner.
    if (m_isCloud && parseCloudFileId(m_path, &fileId))
        m_host.cloudManager().openCloudFileBySorrel(fileId);
    else
        emit sigDoubleClicked(m_path);
}

void PvFilesListWidget::resizeEvent(QResizeEvent *event)
{
    m_cloudBadge->move(dpiScaled(7), height() - dpiScaled(7) - m_cloudBadge->height());
    m_checkBox->move(width() - dpiScaled(m_checkBox->width() + 7), dpiScaled(7));
    QWidget::resizeEvent(event);
}

void PvFilesListWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::transparent);
    if (m_path.isEmpty())
        return;
    const PhotoOptionMultiFilesWidget *colours = cellColours();
    const int w = dpiScaled(1);
    const qreal radius = dpiScaled(6);
    if (!m_thumbnail) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours ? colours->bg() : QColor(198, 206, 214, 51));
        painter.drawRoundedRect(rect(), radius, radius);
    } else {
        painter.drawImage(QPoint(0, 0),
                          framedThumbnail(colours ? colours->bd() : QColor(17, 19, 23, 26)));
    }
    if (m_hovered || m_selected) {
        // The hover colour wins over the selection colour. The pen is two units wide on a
        // rectangle inset by one, so the ring stays within the cell.
        const QColor ring = m_hovered ? (colours ? colours->bdhover() : QColor(140, 147, 159))
                                      : (colours ? colours->bdclicked() : QColor(44, 113, 250));
        painter.setPen(QPen(ring, 2 * w));
        painter.setBrush(Qt::NoBrush);
        const qreal ringRadius = dpiScaled(8);
        painter.drawRoundedRect(QRectF(rect().adjusted(w, w, -w, -w)), ringRadius, ringRadius);
    }
}

// Gives the pixel size to ask a thumbnail for. The 6 units are the inset of 3 on both sides: a
// cell of 200 at a ratio of 1.5 gives 194 * 1.5 = 291. framedThumbnail takes off the same 6 units,
// and both must agree or thumbnails get scaled again.
int PvFilesListWidget::thumbnailEdgeFor(int cellEdge, qreal devicePixelRatio)
{
    return qRound((cellEdge - 6 * dpiScaled(1)) * devicePixelRatio);
}

// The rounded thumbnail in its border, drawn once for the cell's size and colours: a notch of
// scrolling repaints every cell in view, and clipping each thumbnail to its rounded corners
// again was most of that. Thumbnails come made for the cell's device size and are copied as
// they are; one of another size (asked before the size mode changed, or from the cloud) is
// scaled here, once.
const QImage &PvFilesListWidget::framedThumbnail(const QColor &border) const
{
    const qreal ratio = devicePixelRatioF();
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    // Size and border colour decide whether the cached frame still holds. The picture is not
    // compared, so whoever replaces m_thumbnail must clear m_framed, as setThumbnail and reset do.
    if (!m_framed.isNull() && m_framed.size() == device && m_framedBorder == border)
        return m_framed;
    const int w = dpiScaled(1);
    const qreal radius = dpiScaled(6);
    const QImage scaled = thumbnailForSide(width() - 6 * w, ratio);
    // Converts pixels to layout units for centring: 291 pixels at a ratio of 1.5 are 194 units,
    // which puts the picture at (200 - 194) / 2 = 3 in a cell of 200.
    const QSizeF shown = QSizeF(scaled.size()) / scaled.devicePixelRatio();
    m_framed = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_framed.setDevicePixelRatio(ratio);
    m_framed.fill(Qt::transparent);
    QPainter painter(&m_framed);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect().adjusted(3 * w, 3 * w, -3 * w, -3 * w)), radius, radius);
    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(
        QPoint((width() - int(shown.width())) / 2, (height() - int(shown.height())) / 2), scaled);
    // The border runs 2 units from the edge, outside the clip that begins at 3, so the clip has to
    // be lifted before it is drawn.
    painter.restore();
    painter.setPen(QPen(border, w));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect().adjusted(2 * w, 2 * w, -2 * w, -2 * w)), radius, radius);
    m_framedBorder = border;
    return m_framed;
}

// Needs a thumbnail: the pointer is used without a check, and paintEvent comes here only when
// there is one.
QImage PvFilesListWidget::thumbnailForSide(int side, qreal ratio) const
{
    const int device = qRound(side * ratio);
    const QImage &made = *m_thumbnail;
    QImage fitted = made.width() <= device && made.height() <= device
        ? made
        : made.scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A picture smaller than the cell is shown at its own size, not blown up.
    const int longest = qMax(fitted.width(), fitted.height());
    // The ratio makes the longer side fill the space: 291 pixels over 194 units give 1.5. A
    // picture of 100 pixels would give about 0.52, is raised to 1 and so takes 100 units. The
    // inner qMax prevents a division by zero.
    fitted.setDevicePixelRatio(qMax(1.0, qreal(longest) / qMax(1, side)));
    return fitted;
}

// The badge and the check box follow the cell's state here, never while it paints.
void PvFilesListWidget::refreshView()
{
    updateBadgeVisibility();
    m_checkBox->setVisible(m_hovered || m_selected);
    update();
}

// The animated geometry is relative to the parent, so the pointer is mapped into the parent's
// coordinates. Without a parent the cell's own position serves.
QRect PvFilesListWidget::pointerTarget() const
{
    const QWidget *grid = parentWidget();
    const QPoint pointer = grid ? grid->mapFromGlobal(QCursor::pos()) : pos();
    return QRect(pointer, size());
}

QPropertyAnimation *PvFilesListWidget::prepareDrag()
{
    if (!m_animation) {
        m_animation = new QPropertyAnimation(this, "geometry", this);
        m_animation->setDuration(kDragFlightMs);
        // The signals are connected once, when the animation is created; connecting at each drag
        // would run the slots several times per step.
        connect(m_animation, &QPropertyAnimation::valueChanged, this,
                &PvFilesListWidget::onAnimationValueChanged);
        connect(m_animation, &QPropertyAnimation::stateChanged, this,
                &PvFilesListWidget::onStateChanged);
        connect(m_animation, &QPropertyAnimation::finished, this, &PvFilesListWidget::hide);
    }
    // The flight starts from the cell's place in the grid, the same place restoreAfterDrag moves
    // it back to. The animation is returned without being started.
    m_animation->setStartValue(QRect(m_cellPos, size()));
    m_animation->setEndValue(pointerTarget());
    m_dragging = true;
    m_animationStopped = false;
    raise();
    return m_animation;
}

void PvFilesListWidget::onAnimationValueChanged(const QVariant &value)
{
    // The target is renewed at each step, so the cell follows a pointer that keeps moving during
    // the flight.
    m_animation->setEndValue(pointerTarget());
    setFixedSize(value.toRect().size());
    setWindowOpacity(0.6);
}

void PvFilesListWidget::onStateChanged(QAbstractAnimation::State newState,
                                       QAbstractAnimation::State)
{
    if (newState != QAbstractAnimation::Stopped || m_animationStopped)
        return;
    m_animationStopped = true;
    // The animation emits finished, which hides the cell, after this signal. Restoring at once
    // would have its show() undone by that hide.
    QTimer::singleShot(kDragResetDelayMs, this, &PvFilesListWidget::onResetState);
}

void PvFilesListWidget::onResetState()
{
    // The flight and the drag may end in either order. If the drag still runs, nothing happens
    // here and onDragFinished restores the cell; if the drag ended first, onDragFinished left the
    // work to this slot.
    if (!m_dragging)
        restoreAfterDrag();
}

void PvFilesListWidget::onDragFinished()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_animationStopped)
        restoreAfterDrag();
}

void PvFilesListWidget::restoreAfterDrag()
{
    setWindowOpacity(1.0);
    show();
    onUpdateWidget(false);
    move(m_cellPos);
}

QImage PvFilesListWidget::thumbnailScaled(int side) const
{
    if (!m_thumbnail || m_thumbnail->isNull())
        return QImage();
    // A picture smaller than the cell is shown at its own size, not blown up.
    if (m_thumbnail->width() <= side && m_thumbnail->height() <= side)
        return *m_thumbnail;
    return m_thumbnail->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PvFilesListWidget::updateBadgeVisibility()
{
    // States 1 and 4 are transfers under way and keep the badge visible without hover or
    // selection. A cell with no thumbnail loaded shows no badge at all.
    const bool busy = m_badgeState == 1 || m_badgeState == 4;
    m_cloudBadge->setVisible(m_loaded
                             && (m_hovered || m_selected || m_uploaded || m_uploadFailed || busy));
}

void PvFilesListWidget::applyBadge(int state)
{
    // A state outside the table keeps the last icon and clears the tip.
    if (state >= 0 && state < int(std::size(kBadges))) {
        m_badgeIconName = QString::fromLatin1(kBadges[state].icon);
        m_cloudBadge->setToolTip(tr(kBadges[state].tip));
    } else {
        m_cloudBadge->setToolTip(QString());
    }
    // Stored before updateBadgeVisibility, which reads it to tell a running transfer.
    m_badgeState = state;
    m_cloudBadge->setIconName(m_badgeIconName);
    updateBadgeVisibility();
}

void PvFilesListWidget::setCloudState(int state)
{
    applyBadge(state);
}

void PvFilesListWidget::setUploaded(bool uploaded)
{
    m_uploaded = uploaded;
    m_uploadFailed = false;
    // Both flags are already updated here; a cell without a valid picture just keeps its badge as
    // it was.
    if (!isValidFile())
        return;
    applyBadge(m_isCloud || uploaded ? 2 : 0);
}

// Acts only on messages for this cell's path. States 2, 4 and 8 show uploading, 7 uploaded, 5 and
// 9 a failure; 6 goes back to what m_uploaded says, and other values change nothing.
void PvFilesListWidget::updateUploadTaskState(const QString &, const QString &path, int state)
{
    if (m_path.isEmpty() || path != m_path)
        return;
    switch (state) {
    case 2:
    case 4:
    case 8:
        m_uploadFailed = false;
        applyBadge(1);
        break;
    case 7:
        m_uploaded = true;
        m_uploadFailed = false;
        applyBadge(2);
        if (m_selected) {
            // A selected picture is reported again so that the receiver's copy of its facts
            // carries the new upload flag.
            m_info.uploaded = true;
            emit checkBoxClicked(true, info());
        }
        break;
    case 5:
    case 9:
        m_uploadFailed = true;
        applyBadge(3);
        break;
    case 6:
        m_uploadFailed = false;
        applyBadge(m_uploaded ? 2 : 0);
        break;
    default:
        break;
    }
}

void PvFilesListWidget::updateDownloadTaskState(const QString &, qint64 fileId, int state)
{
    qint64 own = 0;
    // Downloads are matched by cloud id, so a local path, which does not parse as one, drops out
    // here.
    if (fileId <= 0 || !parseCloudFileId(m_path, &own) || own != fileId)
        return;
    if (state == 2 || state == 4 || state == 8)
        applyBadge(4);
    else if (state == 6 || state == 7)
        applyBadge(2);
    else if (state == 5 || state == 9)
        applyBadge(5);
}

void PvFilesListWidget::updatePackageTaskState(const QString &, int state)
{
    if (state != 3)
        return;
    m_uploadFailed = false;
    applyBadge(!m_isCloud && !m_uploaded ? 0 : 2);
}

void PvFilesListWidget::setSelected(bool selected)
{
    if (selected != m_selected) {
        const QStringList chosen = m_host.selectedFiles();
        // The limit stops only a picture that is not yet in the selection; one the view already
        // counts may still be marked, and deselecting is not limited.
        if (selected && !chosen.contains(m_path) && chosen.size() >= kMaxSelection) {
            // The box may have just been ticked by the user and has to be cleared. Without the
            // blocker its toggled signal would call setSelected again.
            const QSignalBlocker blocker(m_checkBox);
            m_checkBox->setChecked(false);
            m_host.showTimedTip(tr("Up to 500 pictures can be selected"));
        } else {
            m_selected = selected;
            // Painting prefers the hover colour, so the hover is dropped to let the selection ring
            // show at once.
            m_hovered = false;
            const QSignalBlocker blocker(m_checkBox);
            m_checkBox->setChecked(selected);
            m_info.uploaded = m_uploaded || m_isCloud;
            emit checkBoxClicked(selected, info());
            refreshView();
        }
    }
    updateBadgeVisibility();
}

void PvFilesListWidget::onCheckBoxToggled(bool checked)
{
    setSelected(checked);
    refreshView();
}

void PvFilesListWidget::onCloudStatus()
{
    if (m_uploadFailed) {
        m_host.cloudManager().notifyShowTransDetail();
        return;
    }
    // The agreement is asked for last, so the user is not bothered with it when the picture is
    // already in the cloud.
    if (!m_isCloud && !m_uploaded && m_host.ensureCloudAgreement())
        m_host.cloudManager().uploadLocalFiles({ m_path });
}

void PvFilesListWidget::setThumbnail(const QSharedPointer<QImage> &image, const QSize &size,
                                     bool notify)
{
    if (!image || image == m_thumbnail)
        return;
    // Worked out before the lines below fill m_thumbnail and m_info.image, which would make it
    // false every time.
    const bool first = notify && !m_thumbnail && m_info.image.isNull();
    m_thumbnail = image;
    m_framed = QImage();
    m_loaded = true;
    m_info.image = *image;
    m_info.width = size.width();
    m_info.height = size.height();
    setCardPictureSize(size);
    onUpdateWidget(false);
    if (first && m_selected)
        emit checkBoxClicked(true, info());
}

void PvFilesListWidget::setPictureSize(const QSize &size)
{
    // A size that is already known stays; one with a zero side counts as unknown and is replaced.
    if (m_info.width > 0 && m_info.height > 0)
        return;
    m_info.width = size.width();
    m_info.height = size.height();
    setCardPictureSize(size);
}

void PvFilesListWidget::onUpdateWidget(bool)
{
    setFixedSize(edge(), edge());
    // Cells that come into use while select-all is checked join the selection here, until the
    // limit is reached. Small cells do not take part.
    if (!m_small && m_host.isAllChecked() && m_host.selectedFiles().size() < kMaxSelection)
        setSelected(true);
    refreshView();
}

void PvFilesListWidget::setFileInfo(const PictureEntry &entry, bool force, bool pathOnly)
{
    if (entry.path == m_path && !force)
        return;
    m_path = m_info.path = entry.path;
    m_isCloud = isCloudFileId(m_path);
    // With pathOnly the old facts stay, because setPath passes an entry that holds nothing but the
    // path.
    if (!pathOnly) {
        m_info.name = entry.name;
        m_info.width = entry.width;
        m_info.height = entry.height;
        m_info.fileSize = entry.fileSize;
        m_info.createdDate = dateText(entry.createdTime);
        m_uploadFailed = false;
    }
    // Makes the next info() read the new file; without this a local picture would keep the facts
    // read for the one before.
    m_localFactsRead = m_isCloud;
    if (!m_isCloud && m_hoverCard)
        m_hoverCard->setPath(m_path);
}

void PvFilesListWidget::setPath(const QString &path)
{
    PictureEntry entry;
    entry.path = path;
    setFileInfo(entry, false, true);
}

void PvFilesListWidget::setIndex(int index)
{
    m_index = index;
    setProperty("qtspyName", QStringLiteral("PvFilesListWidget_%1").arg(index));
}

void PvFilesListWidget::setCellPos(int x, int y)
{
    if (isHidden())
        show();
    if (QPoint(x, y) == m_cellPos)
        return;
    // Remembered as the place a drag starts from and returns to, so the grid should move cells
    // through this method. A hidden cell is shown even if its position is unchanged.
    m_cellPos = QPoint(x, y);
    move(m_cellPos);
    refreshView();
}

void PvFilesListWidget::reset()
{
    // Drops the pixels and the hover state; path, selection and upload flags stay with the cell.
    m_thumbnail.reset();
    m_framed = QImage();
    m_loaded = false;
    m_cloudBadge->hide();
    m_checkBox->hide();
    m_showTimer.stop();
    m_hideTimer.stop();
    hideHoverCard();
    m_hovered = false;
    refreshView();
}

void PvFilesListWidget::onShowHoverInfo()
{
    m_showTimer.stop();
    // The conditions are checked after the wait because a menu, a rubber band or a deleted file
    // may have come in between.
    if (m_host.isPictureMenuVisible() || m_host.isRubberBandActive() || !isValidFile() || m_isCloud)
        return;
    if (!isPointerInside())
        return;
    PvFileInfoHoverWidget *card = ensureHoverCard();
    // The card opens near the cell's centre, moved back by 8: in an unscaled cell of 200 its
    // corner lies at (92, 92), and its transparent shadow margin fills the difference.
    card->move(mapToGlobal(QPoint(width() / 2 - dpiScaled(8), height() / 2 - dpiScaled(8))));
    card->show();
    m_host.reportCellClick(QStringLiteral("hover"));
}

void PvFilesListWidget::onHideHoverInfo()
{
    // While the pointer is inside, the hide timer keeps running and checks again after another 200
    // ms.
    if (isPointerInside())
        return;
    m_showTimer.stop();
    m_hideTimer.stop();
    hideHoverCard();
    m_hovered = false;
    refreshView();
}

// Unlike onHideHoverInfo, this does not ask where the pointer is: a click, a menu or the wheel
// ends the hover even above the cell.
void PvFilesListWidget::hideHoverInfo()
{
    m_showTimer.stop();
    m_hideTimer.stop();
    hideHoverCard();
    m_hovered = false;
    refreshView();
}

void PvFilesListWidget::onHideWidget()
{
    if (isVisible() && m_loaded)
        reset();
    hide();
}
