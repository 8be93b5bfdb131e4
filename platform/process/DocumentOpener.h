#pragma once

#include <QString>

namespace platform {

// Hands a document to the desktop's default application for its type. Never runs the file
// itself; callers make sure it is no program.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    virtual bool openDocument(const QString &path) = 0;

    // The desktop's opener, unless one is installed for a test.
    static DocumentOpener &system();
};

} // namespace platform
