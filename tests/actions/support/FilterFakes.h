/*
 * Panel tests hand these objects over in place of the real look, chooser, picture list and event
 * reporter. A test fills the public fields first, drives the panel, then compares the recorded
 * lists. The recordings are appended to and not reset here, so a test that reuses an object clears
 * them itself.
 */
#pragma once

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PanelUsageEvents.h"
#include "actions/filter/PictureListHost.h"
#include "actions/menus/FolderChooser.h"

#include <QList>
#include <QStringList>

// The filter and add-pictures panels' neighbours: a fixed look, a folder chooser that answers
// from a list, and recorders of the refreshes and usage events.

class FixedPanelSkin : public PanelSkin
{
public:
    bool isDarkSkin() const override { return dark; }
    QColor colour(const char *, const char *) const override { return QColor(200, 200, 200); }

    bool dark = false;
};

class ListedFolderChooser : public FolderChooser
{
public:
    // Title and start folder are recorded before the answer is taken, so titles[i] and starts[i]
    // belong to call i. With answers { "/a" } the first call returns "/a" and the second an empty
    // string, like a cancelled dialog.
    QString existingDirectory(QWidget *, const QString &title, const QString &start) override
    {
        titles.append(title);
        starts.append(start);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString desktopFolder() override { return QStringLiteral("/home/user/Desktop"); }
    QString downloadsFolder() override { return QStringLiteral("/home/user/Downloads"); }

    QStringList answers;
    QStringList titles;
    QStringList starts;
};

class RecordingPictureList : public PictureListHost
{
public:
    void showAllPictures(bool fromFilter) override { calls.append(fromFilter); }

    QList<bool> calls;
};

class RecordingPanelEvents : public PanelUsageEvents
{
public:
    void reportAlbumFilterEvent(const QString &action, const QString &folders,
                                const QString &volume, const QString &form) override
    {
        filterEvents.append({ action, folders, volume, form });
    }
    void reportAlbumCloudAlbumEvent(const QString &type, const QString &action) override
    {
        cloudAlbumEvents.append({ type, action });
    }

    QList<QStringList> filterEvents;
    QList<QStringList> cloudAlbumEvents;
};
