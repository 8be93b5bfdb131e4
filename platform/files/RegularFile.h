#pragma once

#include <QString>

class QFile;

namespace platform {

// Opens path for reading only when it is a regular file (or a link to one). The open itself
// never blocks: a FIFO under a picture's name would otherwise hold the caller until some writer
// appears. The type is checked on the opened descriptor, so swapping the entry between a check
// and the open changes nothing. false leaves file closed.
bool openRegularFileForRead(QFile &file, const QString &path);

} // namespace platform
