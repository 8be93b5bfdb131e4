#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class MultiWindowAccess;
class PSettings;

// The application object, as the foundation helpers see it.
class ShellAccess
{
public:
    virtual ~ShellAccess() = default;
    // The application's one settings object.
    virtual PSettings *settings() const = 0;
    // "*." and the suffix for every supported picture suffix; false while the format registry
    // does not exist yet.
    virtual bool imageNameFilters(QStringList *filters) const = 0;
    // Null before start-up has created the main window.
    virtual MultiWindowAccess *currentMultiWindow() const = 0;
    // The saved window size, or the screen's available size while the window is maximized.
    virtual QSize mainWindowSize() const = 0;
    // Registers the icons, resource bundle and translations of an app list found in folder.
    virtual void loadAppListResources(const QString &folder) = 0;
};
