#pragma once

#include <QString>

struct PhotoToolRequest;
struct PhotoToolResult;

// The photo-tool add-on library (the save-as tool). It is loaded only from an installed
// plug-in's folder below the program folder's "addons", owned by root or this user, writable by
// no one else, and only while its SHA-256 is the one the plug-in's manifest lists: loading runs
// the library's code in this process. Once loaded, it is never unloaded.
class PhotoToolAddOn
{
public:
    explicit PhotoToolAddOn(const QString &libraryPath);

    // Calls the add-on; the status the program sets (1 missing, 2 not loaded or not trusted,
    // 3 no entry point), else the add-on's own.
    int run(PhotoToolRequest *request, PhotoToolResult *result);

    // Whether the file may be loaded (see above).
    static bool isTrusted(const QString &libraryPath);

private:
    QString m_libraryPath;
};
