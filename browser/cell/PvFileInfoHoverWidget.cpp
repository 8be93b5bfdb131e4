/*
 * Lays out a picture's facts in four rows and paints the rounded card behind them. The constructor
 * and setPath fill the name, time and folder rows, while the size row gets its text in showEvent,
 * so the pixel size has to be set before the card is shown. Each row takes the height of its
 * wrapped label, and adjustHeight then adds the rows up into the card's fixed height.
 */
#include "browser/cell/PvFileInfoHoverWidget.h"

#include "browser/cell/PvInfoItemWidget.h"
#include "browser/cell/PvTextLabel.h"
#include "browser/cell/WrappedText.h"
#include "foundation/helpers/TextHelpers.h"
#include "platform/suite/DpiScale.h"
#include "platform/window/Compositing.h"
#include "skin/options/PhotoOptionMultiFilesWidget.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/style/PhotoStyle.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kShadowMargin = 8;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Null when the application runs another style or the style has no options; paintEvent then falls
// back on its own fixed colours.
const PhotoOptionMultiFilesWidget *cardColours()
{
    const auto *style = qobject_cast<const PhotoStyle *>(QApplication::style());
    return style && style->optionRoot() ? style->optionRoot()->multiFilesWidget() : nullptr;
}

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(kTimeFormat) : QString();
}

// Linux file systems that keep no birth time answer with the time the file's metadata last
// changed, as the recent-pictures store does.
QDateTime creationTime(const QFileInfo &file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.metadataChangeTime();
}

// The row copies the label's height after the text is set; in the other order it would keep the
// height of the old text.
void setRowText(PvInfoItemWidget *row, const QString &text)
{
    setWrappedText(row->textLabel(), text);
    row->setFixedHeight(row->textLabel()->height());
}

} // namespace

PvFileInfoHoverWidget::PvFileInfoHoverWidget(const QString &path)
    : QWidget(nullptr)
    , m_path(path)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The card appears while the user moves over the grid, so it must not take activation from the
    // browsing window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(dpiScaled(200) + 2 * dpiScaled(kShadowMargin));

    auto *layout = new QVBoxLayout(this);
    const int margin = dpiScaled(16) + dpiScaled(kShadowMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(dpiScaled(12));
    m_nameRow = addRow(PvInfoItemWidget::Name, "PvFileInfoHoverWidget_NameItem");
    m_sizeRow = addRow(PvInfoItemWidget::Size, "PvFileInfoHoverWidget_SizeItem");
    m_timeRow = addRow(PvInfoItemWidget::Time, "PvFileInfoHoverWidget_TimeItem");
    m_pathRow = addRow(PvInfoItemWidget::Path, "PvFileInfoHoverWidget_PathItem");
    setRowText(m_sizeRow, QString());
    fillRows(timeText(QFileInfo(path).lastModified()));

    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 0);
    m_shadow->setColor(QColor(0, 0, 0, 76));
    m_shadow->setBlurRadius(dpiScaled(kShadowMargin));
    setGraphicsEffect(m_shadow);
    adjustHeight();
}

PvInfoItemWidget *PvFileInfoHoverWidget::addRow(int kind, const char *spyName)
{
    auto *row = new PvInfoItemWidget(kind, this);
    row->setProperty("qtspyName", QString::fromLatin1(spyName));
    layout()->addWidget(row);
    return row;
}

// A path whose file is gone still shows its name and folder; its time row stays empty.
void PvFileInfoHoverWidget::fillRows(const QString &time)
{
    const QFileInfo file(m_path);
    setRowText(m_nameRow, file.fileName());
    setRowText(m_timeRow, time);
    setRowText(m_pathRow, file.path());
}

void PvFileInfoHoverWidget::setPath(const QString &path)
{
    if (path.isEmpty() || path == m_path)
        return;
    m_path = path;
    fillRows(timeText(creationTime(QFileInfo(path))));
    adjustHeight();
    update();
}

// A hidden row takes no room: the card is shorter by it.
void PvFileInfoHoverWidget::adjustHeight()
{
    int rows = 0;
    for (const PvInfoItemWidget *row : { m_nameRow, m_sizeRow, m_timeRow, m_pathRow }) {
        // isHidden asks whether the row itself was hidden. isVisible would be false for every row
        // until the card is on screen, and the height would come out too small.
        if (!row->isHidden())
            rows += row->height();
    }
    // The 84 is the top and bottom margins, 2 * (16 + 8) = 48, plus three gaps of 12 between four
    // rows, 36. Four rows of 20 give a card 164 high, unscaled.
    setFixedHeight(rows + dpiScaled(84));
}

void PvFileInfoHoverWidget::showEvent(QShowEvent *event)
{
    // QSize counts as empty when either side is zero or less, so a size not yet read hides the
    // row. The file size is read again at each showing.
    if (!m_pictureSize.isEmpty()) {
        const QString size = QStringLiteral("%1x%2px, %3")
                                 .arg(m_pictureSize.width())
                                 .arg(m_pictureSize.height())
                                 .arg(formatFileSize(QFileInfo(m_path).size(), false));
        setRowText(m_sizeRow, size);
        m_sizeRow->setVisible(true);
    } else {
        m_sizeRow->setVisible(false);
    }
    adjustHeight();
    update();
    QWidget::showEvent(event);
    // Showing the card again at an unchanged size brings no resize event, so the mask is renewed
    // here as well.
    updateMask();
}

void PvFileInfoHoverWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

// Without a compositor the translucent corners and the shadow would show black: the card keeps
// to its rounded outline instead.
void PvFileInfoHoverWidget::updateMask()
{
    if (platform::isCompositingActive())
        return;
    QPainterPath outline;
    const int radius = dpiScaled(4);
    outline.addRoundedRect(cardRect(), radius, radius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

// The outline stays inside the shadow margin and leaves one more unit for the pen. Unscaled, a
// card 216 wide gets an inset of 9 and an outline 216 - 2 - 16 = 198 wide. Mask and painting share
// this rectangle, so they must change together.
QRect PvFileInfoHoverWidget::cardRect() const
{
    const int inset = dpiScaled(1) + dpiScaled(kShadowMargin);
    return QRect(inset, inset, width() - dpiScaled(2) - 2 * dpiScaled(kShadowMargin),
                 height() - dpiScaled(2) - 2 * dpiScaled(kShadowMargin));
}

void PvFileInfoHoverWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1.0);
    const PhotoOptionMultiFilesWidget *colours = cardColours();
    painter.setPen(QPen(colours ? colours->bdLine() : QColor(17, 19, 23, 26), dpiScaled(1)));
    painter.setBrush(colours ? colours->background() : QColor(250, 252, 255));
    const int radius = dpiScaled(4);
    painter.drawRoundedRect(cardRect(), radius, radius);
}
