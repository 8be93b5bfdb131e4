#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the browser toolbar asks of the browsing view: the numbers behind the select-all box, the
// source shown, the window its filter dialog opens over, and where its usage events go.
class ToolbarHost
{
public:
    virtual ~ToolbarHost() = default;
    // The pictures of the visible page; -1 when the page has no picture list.
    virtual int pictureCount() const = 0;
    virtual QStringList selectedFiles() const = 0;
    // The source pane's current kind (0 all pictures ... 101 one folder).
    virtual int currentSourceKind() const = 0;
    virtual QWidget *mainWindow() = 0;
    // The usage label of the source shown ("whole", "desktop", "cloud album" ...).
    virtual QString sourceName(const QString &path) = 0;
    // Posts "pcview_album_action" with action "click".
    virtual void reportClick(const QString &type, const QString &button) = 0;
};
