#pragma once

#include <QIcon>
#include <QImage>
#include <QVector>

// The looks of one icon as plain images. Images, unlike pixmaps, may be made on any thread, so
// the icon preload worker renders these and the GUI thread turns them into a QIcon.
class IconImages
{
public:
    // A look of mode Normal must come first; without it the icon counts as not found.
    void add(QIcon::Mode mode, const QImage &image);

    bool isNull() const { return m_looks.isEmpty(); }

    // GUI thread only: QIcon holds pixmaps.
    QIcon toIcon() const;

private:
    struct Look
    {
        QIcon::Mode mode;
        QImage image;
    };
    QVector<Look> m_looks;
};
