#pragma once

#include <QtGlobal>

class QString;
class QWidget;

// The dialog the add-picture cell opens to add cloud pictures to its album. The dialog holds a
// picker grid of its own, so the cell knows it only by this face.
class AddCloudDialog
{
public:
    virtual ~AddCloudDialog() = default;
    virtual void setAlbumName(const QString &albumName, const qint64 &albumId) = 0;
    // The dialog's window, which its owner may delete before the cell.
    virtual QWidget *dialogWidget() = 0;
};
