/*
 * Turns mouse, selection, flash and drag events into a few flags and paints the row's background
 * from them. The label colour follows separately, through the virtual restyle() and
 * applyLabelColour(). A subclass supplies m_nameLabel and says in dropFiles() where pictures go. A
 * drop passes from dropEvent() through a queued onAcceptDragFiles() to dropFiles(), which can call
 * handToView() to reach the pane above.
 */
#include "browser/sourcepane/PvCommonDirWidget.h"

#include "browser/dragdrop/DroppedPictures.h"
#include "browser/sourcepane/ListCommonTitleType.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "foundation/core/PhotoLog.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRowHeight = 32;
constexpr int kCornerRadius = 4;
const QColor kHoverColour(8, 48, 93, 10);
const QColor kSelectedColour(229, 240, 252, 255);
} // namespace

PvCommonDirWidget::PvCommonDirWidget(int kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(dpiScaled(kRowHeight));
    setAcceptDrops(true);
    m_flashTimer.setInterval(kFlashIntervalMs);
    connect(&m_flashTimer, &QTimer::timeout, this, &PvCommonDirWidget::onFlashing);
    // No restyle() here: the label does not exist yet and a virtual call would not reach the
    // subclass, so the subclass restyles after building its view.
    registerSkinWidget(m_skinHandle, this);
}

PvCommonDirWidget::~PvCommonDirWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvCommonDirWidget::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    restyle();
    update();
}

void PvCommonDirWidget::setExpanded(bool expanded)
{
    m_expanded = expanded;
    restyle();
}

void PvCommonDirWidget::flashing()
{
    // A call during a running flash changes nothing, so repeated calls do not lengthen it.
    if (!isVisible() || m_flashTimer.isActive())
        return;
    m_flashCount = 0;
    m_flashTimer.start();
}

void PvCommonDirWidget::onFlashing()
{
    ++m_flashCount;
    // Ticks 1 to 5 alternate and tick 6 ends the flash, after 6 x 350 = 2100 ms by default. An
    // unselected row is lit on 1, 3 and 5; a selected one does the reverse, and since its
    // background stays filled, only the label colour blinks.
    if (m_flashCount < kFlashTicks) {
        const bool odd = m_flashCount % 2 == 1;
        setLit(m_selected ? !odd : odd);
    } else {
        stopFlashing();
    }
    update();
}

void PvCommonDirWidget::stopFlashing()
{
    m_lit = false;
    m_flashCount = 0;
    m_flashTimer.stop();
    applyLabelColour(m_selected);
    update();
}

void PvCommonDirWidget::restyle()
{
    applyLabelColour(m_selected);
}

void PvCommonDirWidget::setLit(bool lit)
{
    m_lit = lit;
    applyLabelColour(lit);
    update();
}

void PvCommonDirWidget::applyLabelColour(bool on)
{
    if (!m_nameLabel)
        return;
    if (SkinTileHost::isDarkSkin())
        m_nameLabel->setStyleSheet(on ? QStringLiteral("QLabel{color:#4283D6;}")
                                      : QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}"));
    else
        m_nameLabel->setStyleSheet(on ? QStringLiteral("QLabel{color:#2C71FA;}")
                                      : QStringLiteral("QLabel{color:#333840;}"));
}

QColor PvCommonDirWidget::labelColour(bool on)
{
    // These repeat the colours of applyLabelColour() for rows that set a palette instead of a
    // style sheet, so the two must change together. Opacity 0.8 becomes alpha 204.
    if (SkinTileHost::isDarkSkin())
        return on ? QColor(0x42, 0x83, 0xD6) : QColor(245, 249, 255, qRound(0.8 * 255));
    return on ? QColor(0x2C, 0x71, 0xFA) : QColor(0x33, 0x38, 0x40);
}

void PvCommonDirWidget::paintEvent(QPaintEvent *)
{
    QColor fill;
    // Selection and flashing win over hover; with none of them nothing is painted.
    if (m_selected || m_lit)
        fill = kSelectedColour;
    else if (m_hovered)
        fill = kHoverColour;
    else
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect(), dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    painter.fillPath(path, fill);
}

void PvCommonDirWidget::enterEvent(QEvent *event)
{
    m_hovered = true;
    setCursor(Qt::ArrowCursor);
    update();
    QWidget::enterEvent(event);
}

void PvCommonDirWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void PvCommonDirWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_selected) {
        // The row lights on the press, without waiting for the release; a later setSelected(true)
        // then finds nothing to change.
        m_selected = true;
        restyle();
    }
    update();
    QWidget::mousePressEvent(event);
}

void PvCommonDirWidget::onChangeSkin()
{
    restyle();
}

void PvCommonDirWidget::onMenuAboutToHide()
{
    // A row may have kept its hover while the menu was open over it, so closing the menu ends it.
    setHovered(false);
}

void PvCommonDirWidget::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
}

void PvCommonDirWidget::onAcceptDragFiles(const QStringList &files)
{
    dropFiles(files);
}

void PvCommonDirWidget::dropFiles(const QStringList &)
{
}

// The iCloud Photos row would take drops only while its folder is known, which it never is here.
bool PvCommonDirWidget::takesDrops() const
{
    // Of the kinds below ListFolder only 2 and 5 pass; the heading kind ListCloudAlbums (4) does
    // not.
    return m_kind == ListCloudPicture || m_kind == ListCloudAlbum || m_kind >= ListFolder;
}

PvDirListWidget *PvCommonDirWidget::pane() const
{
    for (QWidget *above = parentWidget(); above; above = above->parentWidget())
        if (auto *found = qobject_cast<PvDirListWidget *>(above))
            return found;
    return nullptr;
}

void PvCommonDirWidget::handToView(const QString &target, const QStringList &files)
{
    PvDirListWidget *sourcePane = pane();
    if (!sourcePane || !sourcePane->takeDroppedPictures(target, files))
        photoLog(1, "PvCommonDirWidget::handToView", "photo", "no view took %d dropped pictures",
                 int(files.size()));
}

bool PvCommonDirWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        onChangeSkin();
        return true;
    }
    return QWidget::event(event);
}

void PvCommonDirWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takesDrops()) {
        QWidget::dragEnterEvent(event);
        return;
    }
    if (DroppedPictures::offersPicture(event->mimeData())) {
        event->acceptProposedAction();
        setHovered(true);
    }
}

void PvCommonDirWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    setHovered(false);
    QWidget::dragLeaveEvent(event);
}

// The drop returns to the dragging program first; the row hands the pictures on afterwards.
void PvCommonDirWidget::dropEvent(QDropEvent *event)
{
    const QStringList pictures = DroppedPictures::picturePaths(event->mimeData());
    if (pictures.isEmpty())
        return;
    // Called by name, so the slot must keep its name and stay known to the meta-object. The list
    // is copied into the queued call, which Qt drops if the row dies first.
    QMetaObject::invokeMethod(this, "onAcceptDragFiles", Qt::QueuedConnection,
                              Q_ARG(QStringList, pictures));
    // A drop brings no leave event, so the hover is cleared here.
    setHovered(false);
    event->acceptProposedAction();
}
