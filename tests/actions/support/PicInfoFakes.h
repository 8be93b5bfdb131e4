/*
 * Gives the picture-info panel its commands, app entries and event sink without the real viewer.
 * FakePicInfoControl owns the two commands and the app controller and hands out pointers to them,
 * so it must outlive whatever holds those pointers. What the panel starts or reports ends up as
 * joined strings that a test compares whole.
 */
#pragma once

#include "actions/info/AppListAccess.h"
#include "actions/info/PicInfoControl.h"
#include "actions/info/PicInfoEvents.h"
#include "foundation/core/PCommand.h"
#include "foundation/helpers/PhotoAppInfo.h"
#include "skin/widgets/ActionController.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// The controller's side of the app-list buttons: it records the entries they start.
class RecordingAppController : public QObject, public ActionController
{
    Q_OBJECT
    Q_INTERFACES(ActionController)

public:
    int pictureState() const override { return 2; }
    QString fileListText() const override { return {}; }
    QString selectedImagePath() const override { return {}; }
    void launchAppEntry(const PhotoAppInfo &, const QString &, const QString &) override { }
    void runTool(int) override { }
    PCommand *commandByName(const QString &) const override { return nullptr; }
    void runAppInfoEntry(const PhotoAppInfo &entry, const QString &source, const int &kind,
                         const QString &) override
    {
        // The first arg() fills both strings in one pass, the second adds the kind: entry "Paint",
        // source "panel" and kind 3 give "Paint|panel|3".
        started << QStringLiteral("%1|%2|%3").arg(entry.name, source).arg(kind);
    }

    QStringList started;
};

class FakePicInfoControl : public PicInfoControl
{
public:
    // The numbers 77 and 48 must stay the same as those command() looks for.
    FakePicInfoControl()
        : rename(nullptr, 77)
        , openFolder(nullptr, 48)
    {
        rename.setEnabled(true);
        openFolder.setEnabled(true);
    }
    // In a const method the members are const too, while callers need a command they can change,
    // hence the casts. Other ids give null.
    PCommand *command(int id) const override
    {
        return id == 77 ? const_cast<PCommand *>(&rename)
            : id == 48  ? const_cast<PCommand *>(&openFolder)
                        : nullptr;
    }
    QSharedPointer<ImageWrapper> selectedImage() override { return selected; }
    QString compressToolName() const override { return QStringLiteral("Pic Compress"); }
    QObject *appEntryController() override { return &apps; }

    PCommand rename;
    PCommand openFolder;
    QSharedPointer<ImageWrapper> selected;
    RecordingAppController apps;
};

class FakeAppList : public AppListAccess
{
public:
    // Case is ignored, but the held spelling is returned: with names { "Paint" }, asking for
    // "PAINT" fills in "Paint". On a miss, out is left untouched.
    bool getAppInfo(const QString &name, PhotoAppInfo *out) const override
    {
        for (const QString &held : names) {
            if (held.compare(name, Qt::CaseInsensitive) == 0) {
                out->name = held;
                out->pluginName = held;
                return true;
            }
        }
        return false;
    }

    QStringList names;
};

// Every usage event as "scr|action|tab|button".
class RecordingPicInfoEvents : public PicInfoEvents
{
public:
    void reportPicInfoPanelEvent(const QString &scr, const QString &action, const QString &tab,
                                 const QString &button) override
    {
        // Empty parts keep their separators, so "info", "show" and two empty strings give
        // "info|show||".
        events << QStringList { scr, action, tab, button }.join(QLatin1Char('|'));
    }

    QStringList events;
};
