#pragma once

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QSizeF>
#include <QString>

// What the tests of the staged AI codec plug-in start from: a copy of its built folder (as the
// store would install it) and an AI picture, which is a PDF document.

inline bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

// One page of 4 x 2 inches: red on its left half, blue on its right.
inline bool writeDrawing(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(4, 2), QPageSize::Inch));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 144, 144), Qt::red);
    painter.fillRect(QRect(144, 0, 144, 144), Qt::blue);
    return painter.end();
}
