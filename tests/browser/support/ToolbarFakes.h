#pragma once

#include "browser/toolbar/ToolbarHost.h"
#include "browser/toolbar/ToolbarServices.h"
#include "foundation/settings/PSettings.h"
#include "tests/actions/support/FilterFakes.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

// The browsing view as the toolbar sees it: settable numbers and source, and a recorder of the
// usage events it posts.
class FakeToolbarHost : public ToolbarHost
{
public:
    int pictureCount() const override { return pictures; }
    QStringList selectedFiles() const override { return selection; }
    int currentSourceKind() const override { return kind; }
    QWidget *mainWindow() override { return window; }
    QString sourceName(const QString &) override { return source; }
    void reportClick(const QString &type, const QString &button) override
    {
        clicks.append({ type, button });
    }

    QStringList buttons() const
    {
        QStringList keys;
        for (const auto &click : clicks)
            keys.append(click.second);
        return keys;
    }

    int pictures = -1;
    QStringList selection;
    int kind = 101;
    QWidget *window = nullptr;
    QString source = QStringLiteral("whole");
    QList<QPair<QString, QString>> clicks;
};

// The toolbar's services for tests through the real view: the panel's fixed skin, a recorder of
// its usage events and a chooser of listed folders, over the settings given.
struct ToolbarPeers
{
    explicit ToolbarPeers(PSettings &settings)
        : services { skin, events, folders, settings }
    {
    }

    FixedPanelSkin skin;
    RecordingPanelEvents events;
    ListedFolderChooser folders;
    ToolbarServices services;
};
