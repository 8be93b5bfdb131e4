#pragma once

#include <QStringList>

class QMimeData;

// What a drag from a file manager offers as pictures: its URL list ("text/uri-list"), local file
// URLs only (remote, trash and recent URLs are skipped). Every drop target of the browser reads
// drags through it. GUI thread only.
class DroppedPictures
{
public:
    // Whether one of the offered files is an existing regular file with a picture suffix. The
    // test only looks at the file's kind and never opens it, so a pipe named like a picture
    // cannot block the drag.
    static bool offersPicture(const QMimeData *data);
    // The offered paths with a picture suffix, in URL order; whether the files exist is not
    // asked (the receiver sorts that out).
    static QStringList picturePaths(const QMimeData *data);

private:
    static QStringList localPaths(const QMimeData *data);
};
