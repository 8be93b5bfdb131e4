/*
 * Edits a byte count as a whole number with a KB or MB unit inside one line edit. setBytes stores
 * the exact count and shows it rounded down; bytes() returns that stored count until an edit sets
 * m_edited, and from then on converts what the field shows. Calling setBytes again replaces both
 * the stored count and the display. The skin event only renews the style sheet and leaves the
 * value alone.
 */
#include "actions/filter/PvSizeLimitComboxWidget.h"

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvComboBoxButton.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QVariant>

namespace {
constexpr qint64 kOneMegabyte = 1048576;
// Item indexes of the unit box; setBytes selects by them and enteredBytes compares the current
// index with them.
constexpr int kKilobytes = 0;
constexpr int kMegabytes = 1;
} // namespace

PvSizeLimitComboxWidget::PvSizeLimitComboxWidget(const PanelSkin &skin, qint64 bytes,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(dpiScaled(106), dpiScaled(32));
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_numberField = new QLineEdit(this);
    m_numberField->setProperty("qtspyName", QStringLiteral("PvSizeLimitComboxWidget_LineEdit"));
    m_numberField->setFixedSize(dpiScaled(106), dpiScaled(32));
    m_numberField->setContextMenuPolicy(Qt::NoContextMenu);
    // The right margin of 50 keeps typed digits clear of the unit box: 106 - 50 = 56, the same x
    // at which the inner layout starts and paintEvent draws the divider.
    m_numberField->setTextMargins(dpiScaled(10), 0, dpiScaled(50), 0);
    m_numberField->setValidator(new QIntValidator(1, 9999, m_numberField));
    m_unit = new PvComboBoxButton(skin, kKilobytes, this);
    m_unit->setContentsMargins(dpiScaled(1), 0, dpiScaled(1), 0);
    m_unit->setSkinOption("PushButtonNoBg");
    m_unit->setFixedSize(dpiScaled(48), dpiScaled(30));
    m_unit->setFixedWidths(dpiScaled(67), dpiScaled(20));
    m_unit->setItemText(QStringLiteral("KB"), kKilobytes);
    m_unit->setItemText(QStringLiteral("MB"), kMegabytes);
    m_unit->setProperty("qtspyName", QStringLiteral("PvSizeLimitComboxWidget_ComboBox"));
    auto *inside = new QHBoxLayout;
    inside->setContentsMargins(dpiScaled(56), dpiScaled(1), dpiScaled(1), dpiScaled(1));
    inside->addWidget(m_unit, 0, Qt::AlignRight);
    // Installing the layout on the line edit makes the unit box its child, so the box lies on top
    // of the field.
    m_numberField->setLayout(inside);
    layout->addWidget(m_numberField);
    // Runs before the two connections below, so filling in the starting value cannot count as a
    // user edit.
    setBytes(bytes);
    // textEdited, unlike textChanged, is not emitted for setText, so numbers written by setBytes
    // do not set the flag.
    connect(m_numberField, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_unit, &PvComboBoxButton::currentIndexChanged, this, [this] { m_edited = true; });
    applyStyle();
}

PvSizeLimitComboxWidget::~PvSizeLimitComboxWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

// Zero and negative counts show an empty field. Below 1048576 the unit is KB, so 1048575 shows as
// 1023 KB and 1572864 as 1 MB; the part lost by the shift survives only in m_storedBytes.
void PvSizeLimitComboxWidget::setBytes(qint64 bytes)
{
    m_storedBytes = bytes;
    m_edited = false;
    if (bytes <= 0) {
        m_numberField->clear();
        m_unit->setCurrentIndex(kKilobytes);
    } else if (bytes < kOneMegabyte) {
        m_numberField->setText(QString::number(bytes >> 10));
        m_unit->setCurrentIndex(kKilobytes);
    } else {
        m_numberField->setText(QString::number(bytes >> 20));
        m_unit->setCurrentIndex(kMegabytes);
    }
}

qint64 PvSizeLimitComboxWidget::bytes() const
{
    return m_edited ? enteredBytes() : m_storedBytes;
}

// An emptied field means no bound and gives -1, while text that does not parse as a number gives
// 0. The validator does not rule out an empty field, since it lets unfinished input stand while
// the user types.
qint64 PvSizeLimitComboxWidget::enteredBytes() const
{
    const QString text = m_numberField->text();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    // The shift is done in 64 bits: the largest entry, 9999 MB, is 10484711424 bytes and would not
    // fit in 32.
    return m_unit->currentIndex() == kKilobytes ? number << 10 : number << 20;
}

void PvSizeLimitComboxWidget::applyStyle()
{
    if (m_skin.isDarkSkin())
        m_numberField->setStyleSheet(lineEditStyleSheet(
            QStringLiteral("rgba(245, 249, 255, 0.8)"), QStringLiteral("4"),
            QStringLiteral("rgba(245, 249, 255, 0.2)"), QStringLiteral("rgba(245, 249, 255, 0.3)"),
            QStringLiteral("rgba(245, 249, 255, 0.3)"), QStringLiteral("rgba(245, 249, 255, 0.1)"),
            QStringLiteral("transparent"), QStringLiteral("1")));
    else
        m_numberField->setStyleSheet(
            lineEditStyleSheet(QStringLiteral("#333840"), QStringLiteral("4"),
                               QStringLiteral("#D0D3D8"), QStringLiteral("#8C939F"),
                               QStringLiteral("#6D7582"), QStringLiteral("rgba(17, 19, 23, 0.1)"),
                               QStringLiteral("transparent"), QStringLiteral("1")));
}

bool PvSizeLimitComboxWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyStyle();
        return true;
    }
    return QWidget::event(event);
}

void PvSizeLimitComboxWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_skin.colour("PictureFilterSetting", "bd"), dpiScaled(0.5)));
    painter.setBrush(Qt::transparent);
    const int x = dpiScaled(56);
    painter.drawLine(x, dpiScaled(1), x, height() - dpiScaled(1));
}
