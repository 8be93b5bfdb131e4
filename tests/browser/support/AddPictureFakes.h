#pragma once

#include "browser/view/PictureFileChooser.h"
#include "tests/browser/support/GridFakes.h"

#include <QList>
#include <QPair>
#include <QStringList>

// The add-picture cell's neighbours: a file dialog that answers from a script and records where
// it was opened, and a cloud manager that records the local pictures added to albums.

class ScriptedPicturePicker : public PictureFileChooser
{
public:
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &folder,
                              const QString &filter) override
    {
        parents.append(parent);
        captions.append(caption);
        folders.append(folder);
        filters.append(filter);
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }

    QList<QStringList> answers;
    QList<QWidget *> parents;
    QStringList captions;
    QStringList folders;
    QStringList filters;
};

// Called on the GUI thread by the cell, read there by the test.
class AlbumAddCloud : public RecordingCloud
{
public:
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override
    {
        localAdditions.append({ albumId, files });
        return QStringLiteral("add");
    }

    QList<QPair<qint64, QStringList>> localAdditions;
};
