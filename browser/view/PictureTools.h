#pragma once

#include <QString>
#include <QStringList>

struct PhotoAppInfo;

// What the browsing view's picture tools need of the application: the app list's entries and the
// controller's start of one on pictures. The application implements it; tests record.
class PictureTools
{
public:
    virtual ~PictureTools() = default;

    // The app-list entry of that name (letter case ignored); false when the list has none.
    virtual bool appInfo(const QString &name, PhotoAppInfo *out) = 0;
    // sourceCode tells the tool where it was started from (the menus, the panel, a key).
    virtual void launchApp(const PhotoAppInfo &entry, const QString &source,
                           const QStringList &files, int sourceCode)
        = 0;
};
