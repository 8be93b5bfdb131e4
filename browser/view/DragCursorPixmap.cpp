/*
 * Paints the drag cursor in layers on a transparent square as wide as a small thumbnail: frame,
 * stack of other pictures, dragged picture, count. The order matters because each layer covers the
 * one before. The stack and the count appear only for more than one picture, and a null image
 * merely leaves its layer out.
 */
#include "browser/view/DragCursorPixmap.h"

#include "browser/grid/PvMultiPhotoArea.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionDragMousePixmap.h"
#include "skin/options/PhotoOptionRoot.h"

#include <QPainter>

DragCursorPixmap::DragCursorPixmap(const PhotoOptionRoot *skinTable)
    : m_skinTable(skinTable)
{
}

QPixmap DragCursorPixmap::paint(const QString &path, const QImage &image, int count,
                                PvMultiPhotoArea *stackGrid) const
{
    const int edge = MultiHelper::smallThumbnailSize();
    QPixmap pixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    // Declared at function level so that the reference below stays valid through all the painting.
    const PhotoOptionDragMousePixmap fallback;
    const PhotoOptionDragMousePixmap &look
        = m_skinTable ? *m_skinTable->dragMousePixmap() : fallback;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.bd(), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(look.brush());
    const qreal roundness = dpiScaled(4);
    painter.drawRoundedRect(QRectF(pixmap.rect().adjusted(1, 1, -1, -1)), roundness, roundness,
                            Qt::RelativeSize);
    if (count > 1) {
        painter.setOpacity(0.7);
        if (stackGrid)
            stackGrid->paintDragStack(&painter, path);
    }
    if (!image.isNull()) {
        // Repeated here because a single picture skips the branch above.
        painter.setOpacity(0.7);
        // Centres the picture: with an edge of 100, an 80 by 60 image starts at (10, 20).
        painter.drawImage(QPoint((edge - image.width()) / 2, (edge - image.height()) / 2), image);
    }
    if (count > 1) {
        painter.setOpacity(1);
        QFont font = painter.font();
        font.setPixelSize(dpiScaled(12));
        painter.setFont(font);
        const QString text = QString::number(count);
        // Measured after the font is set, so the badge fits the digits as drawn. At scale 1 with
        // an edge of 96 and a text width of 14, the badge starts at x 35 and is 26 wide, leaving
        // 35 on the right.
        const int textWidth = painter.fontMetrics().horizontalAdvance(text);
        const int padding = dpiScaled(12);
        const QRect badge((edge - textWidth - padding) / 2, edge / 2 - dpiScaled(10),
                          textWidth + padding, dpiScaled(20));
        painter.setPen(Qt::white);
        painter.setBrush(look.bd());
        painter.drawRoundedRect(badge, dpiScaled(2), dpiScaled(2));
        painter.drawText(badge, Qt::AlignCenter, text);
    }
    return pixmap;
}
