/*
 * Draws one clickable album row: an icon and a name, each in its own child label, over a
 * background that appears only on hover or press. Mouse handlers just set two flags and ask for a
 * repaint; paintEvent picks the fill from them. A release of the left button emits the album id.
 * The row registers for skin changes on construction, unregisters on destruction, and recolours
 * its name when the skin event arrives.
 */
#include "actions/panel/PvAlbumLabel.h"

#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionComboBoxItemBtn.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/widgets/SkinIcons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWidth = 136;
constexpr int kHeight = 32;
constexpr int kLeftMargin = 4;
constexpr int kIconSpacing = 6;
constexpr int kIconSize = 16;
constexpr int kIconMode = 2;
// Icon, its margin and spacing.
constexpr int kNameInset = 26;
constexpr int kFontPixelSize = 12;
constexpr int kCornerRadius = 4;

} // namespace

PvAlbumLabel::PvAlbumLabel(const QString &name, const PSettings &settings, QWidget *parent)
    : QLabel(parent)
    , m_settings(settings)
    , m_name(name)
{
    registerSkinWidget(m_skinHandle, this);
    // Must precede fitName, which works out the room for the name from this widget's width.
    setFixedSize(dpiScaled(kWidth), dpiScaled(kHeight));

    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(dpiScaled(kLeftMargin), 0, 0, 0);
    layout->addSpacing(dpiScaled(kIconSpacing));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setProperty("qtspyName", QStringLiteral("PvAlbumsNameWidget_IconLabel"));
    m_iconLabel->setFixedSize(dpiScaled(kIconSize), dpiScaled(kIconSize));
    setIcon(QStringLiteral("lumigrid/album_icon"));

    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("qtspyName", QStringLiteral("PvAlbumsNameWidget_NameLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setPixelSize(dpiScaled(kFontPixelSize));
    m_nameLabel->setFont(nameFont);
    // Keeps the full name reachable when the visible text is shortened.
    m_nameLabel->setToolTip(name);
    fitName();

    layout->addWidget(m_iconLabel);
    layout->addWidget(m_nameLabel);
    // Runs once m_nameLabel exists, because it sets that label's style sheet without a null check.
    applySkin();
}

PvAlbumLabel::~PvAlbumLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvAlbumLabel::setIcon(const QString &iconName)
{
    const QSize size(dpiScaled(kIconSize), dpiScaled(kIconSize));
    m_iconLabel->setPixmap(skinPoolIcon(iconName, size, kIconMode).pixmap(size));
}

void PvAlbumLabel::fitName()
{
    // The inset is 4 + 6 + 16 = 26, so an unscaled row of 136 leaves 110 pixels for the name. The
    // width is set first because the eliding below reads it back.
    m_nameLabel->setFixedSize(width() - dpiScaled(kNameInset), dpiScaled(kHeight));
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideMiddle, m_nameLabel->width()));
}

bool PvAlbumLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        // The skin event ends here and is not handed to QLabel.
        return true;
    }
    return QLabel::event(event);
}

void PvAlbumLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void PvAlbumLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    update();
    emit clicked(m_albumId);
}

void PvAlbumLabel::enterEvent(QEvent *)
{
    m_hovered = true;
    update();
}

void PvAlbumLabel::leaveEvent(QEvent *)
{
    m_hovered = false;
    // Dropping the press as well keeps the stronger fill from staying on a row the pointer has
    // left.
    m_pressed = false;
    update();
}

void PvAlbumLabel::paintEvent(QPaintEvent *)
{
    // An idle row paints nothing itself; the icon and name are child widgets and draw on their
    // own.
    if (!m_hovered && !m_pressed)
        return;
    const PhotoOptionRoot *options = applicationOptionRoot();
    const PhotoOptionComboBoxItemBtn *look = options ? options->comboBoxItemBtn() : nullptr;
    // Fallback for when the skin options are absent: one blue at alpha 20 when pressed and 10 when
    // hovered. A press wins over a hover, here and with the skin's colours.
    QColor fill = m_pressed ? QColor(8, 48, 93, 20) : QColor(8, 48, 93, 10);
    if (look)
        fill = m_pressed ? look->bgclicked() : look->bghover();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), dpiScaled(kCornerRadius), dpiScaled(kCornerRadius));
    painter.fillPath(shape, fill);
}

void PvAlbumLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The name label is null until the constructor has made it, so an earlier resize must skip the
    // fitting.
    if (m_nameLabel)
        fitName();
}

void PvAlbumLabel::applySkin()
{
    // The "phantom" skin gets near-white text; any other skin name falls through to dark grey.
    m_nameLabel->setStyleSheet(m_settings.skin() == QLatin1String("phantom")
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                   : QStringLiteral("QLabel{color:#333840}"));
}
