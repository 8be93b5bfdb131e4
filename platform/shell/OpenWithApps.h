#pragma once

#include <QList>
#include <QString>

namespace platform {

// One application the desktop offers for opening a file type.
struct OpenWithApp
{
    // The desktop entry's id ("org.example.Viewer.desktop").
    QString id;
    // The program the entry runs, as a rule an executable name or path.
    QString executable;
    QString displayName;
    // An icon theme name or an absolute icon file; empty without an icon.
    QString icon;
};

// The applications registered with the desktop for a MIME type.
class OpenWithApps
{
public:
    virtual ~OpenWithApps() = default;

    // The desktop's applications for the type, the user's default first; empty for an
    // unknown or empty type.
    virtual QList<OpenWithApp> appsForMimeType(const QString &mimeType) = 0;

    // The implementation in use (the desktop's registry through GIO unless a test installed a
    // fake).
    static OpenWithApps &current();
    static void setCurrent(OpenWithApps *fake);
};

} // namespace platform
