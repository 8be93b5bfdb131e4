#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class PhotoOptionRoot;
class PvMultiPhotoArea;

// The cursor of a picture drag: the skin's frame, the other selected pictures tilted behind
// (from the grid, when the drag started there), the dragged picture and the count.
class DragCursorPixmap
{
public:
    // Without the skin's table the frame takes its built-in look.
    explicit DragCursorPixmap(const PhotoOptionRoot *skinTable);

    // stackGrid null: no stack behind the dragged picture.
    QPixmap paint(const QString &path, const QImage &image, int count,
                  PvMultiPhotoArea *stackGrid) const;

private:
    const PhotoOptionRoot *m_skinTable;
};
