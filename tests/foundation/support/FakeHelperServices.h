/*
 * In-memory versions of the service interfaces, which tests set up and read through public fields.
 * FakeShell leads to a window, the window to a photo view and the view to a pane, through plain
 * pointers that start null and are not owned. FakeAlbumDialogs creates agreement dialogs that
 * write into records it keeps, so a test can read them after the dialog has gone.
 * ScopedHelperServices puts a set of services in place for the length of a scope.
 */
#pragma once

#include "foundation/services/AlbumDialogs.h"
#include "foundation/services/CloudAlbumAgreement.h"
#include "foundation/services/DirListPaneAccess.h"
#include "foundation/services/HelperServices.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/MultiWindowAccess.h"
#include "foundation/services/PhotoViewAccess.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/services/UsageEventCollector.h"
#include "foundation/services/UserAgreementDialog.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

// Fakes of the neighbours the browser helpers call. Each records what it was asked and answers
// what the test set.

class FakeDirListPane : public DirListPaneAccess
{
public:
    int width = 0;
    int scrolledToTop = 0;
    int listWidth() const override { return width; }
    void scrollToTop() override { ++scrolledToTop; }
};

class FakePhotoView : public PhotoViewAccess
{
public:
    bool dialogOpen = false;
    DirListPaneAccess *pane = nullptr;
    // Turns null by itself when the dialog object is destroyed, while registrations keeps its
    // count. Registering a dialog does not change dialogOpen, which the test sets on its own.
    QPointer<QObject> registeredDialog;
    int registrations = 0;

    bool isDialogOpen() const override { return dialogOpen; }
    void setOpenDialog(QObject *dialog) override
    {
        registeredDialog = dialog;
        ++registrations;
    }
    DirListPaneAccess *dirListPane() const override { return pane; }
};

class FakeMultiWindow : public MultiWindowAccess
{
public:
    // A real widget, so a QApplication must exist before this fake is built.
    QWidget window;
    PhotoViewAccess *view = nullptr;
    QString source;

    // The const method has to hand out a mutable widget, and the window is a direct member, hence
    // the cast.
    QWidget *widget() const override { return const_cast<QWidget *>(&window); }
    PhotoViewAccess *photoView() const override { return view; }
    QString multiSource() const override { return source; }
};

class FakeShell : public ShellAccess
{
public:
    PSettings *settingsObject = nullptr;
    bool hasRegistry = false;
    QStringList filters;
    MultiWindowAccess *window = nullptr;
    QSize windowSize;

    PSettings *settings() const override { return settingsObject; }
    bool imageNameFilters(QStringList *out) const override
    {
        // Without a registry the caller's list stays as it was and the result is false; an empty
        // filter list with a registry still counts as success.
        if (hasRegistry)
            *out = filters;
        return hasRegistry;
    }
    MultiWindowAccess *currentMultiWindow() const override { return window; }
    QSize mainWindowSize() const override { return windowSize; }
    void loadAppListResources(const QString &folder) override { appListFolders << folder; }

    QStringList appListFolders;
};

class FakeLoginState : public LoginState
{
public:
    bool logined = false;
    QString user;
    QVector<int> loginRequests;

    bool isLogined() const override { return logined; }
    // The user name shows only while logined is true, so a test must set both fields.
    QString userId() const override { return logined ? user : QString(); }
    // Only notes the reason; logined stays as it was, so a request alone logs nobody in.
    void login(int reason) override { loginRequests << reason; }
};

class FakeCloudAgreement : public CloudAlbumAgreement
{
public:
    UserAgreementState state;
    QVector<QPair<QString, bool>> backupMoves;

    UserAgreementState userAgreementState() const override { return state; }
    void historyBackupMove(const QString &userId, bool move) override
    {
        backupMoves.append({ userId, move });
    }
};

// What one agreement dialog was told, kept after the dialog is gone.
struct AgreementDialogRecord
{
    QWidget *parent = nullptr;
    bool forBackup = false;
    // Grows with each setSource call, so repeated calls can be seen, whereas forBackup keeps just
    // the last value.
    QStringList sources;
    bool destroyed = false;
};

class FakeUserAgreementDialog : public UserAgreementDialog
{
public:
    FakeUserAgreementDialog(AgreementDialogRecord *record, std::function<int()> answer)
        : m_record(record)
        , m_answer(std::move(answer))
    {
    }
    // Writes through a pointer the dialog does not own, so the record must outlive the dialog.
    ~FakeUserAgreementDialog() override { m_record->destroyed = true; }

    void setForBackup(bool forBackup) override { m_record->forBackup = forBackup; }
    void setSource(const QString &source) override { m_record->sources << source; }
    // This object lives exactly as long as the dialog, so a QPointer to it, such as
    // registeredDialog, clears when the dialog goes.
    QObject *dialogObject() override { return &m_object; }
    int exec() override { return m_answer(); }

private:
    AgreementDialogRecord *m_record;
    std::function<int()> m_answer;
    QObject m_object;
};

class FakeAlbumDialogs : public AlbumDialogs
{
public:
    // The agreement dialog's answer; it may change the cloud's state as accepting does.
    std::function<int()> agreementAnswer = [] { return 0; };
    QList<AgreementDialogRecord> agreementDialogs;
    int oldBackupAnswer = 0;
    QVector<QWidget *> oldBackupParents;
    QPointer<QWidget> guide;
    QWidget *guideParent = nullptr;
    int guides = 0;

    std::unique_ptr<UserAgreementDialog> createUserAgreementDialog(QWidget *parent) override
    {
        // The record is added first because the dialog gets its address within the list. That
        // record must not be removed or moved while the dialog lives.
        agreementDialogs.append(AgreementDialogRecord());
        agreementDialogs.last().parent = parent;
        // The answer function is copied here, so a later change to agreementAnswer affects only
        // dialogs created after it.
        return std::make_unique<FakeUserAgreementDialog>(&agreementDialogs.last(), agreementAnswer);
    }
    int runOldBackupPhotoMoveDialog(QWidget *parent) override
    {
        oldBackupParents << parent;
        return oldBackupAnswer;
    }
    void showBeginnerGuideTip(QPointer<QWidget>, QPointer<QWidget>, QWidget *parent) override
    {
        ++guides;
        guideParent = parent;
        // Qt::Tool makes it a window of its own even with a parent. Closing it deletes it, which
        // clears guide, while guides still counts it.
        guide = new QWidget(parent, Qt::Tool);
        guide->setAttribute(Qt::WA_DeleteOnClose);
        guide->show();
    }
};

struct PostedEvent
{
    QString name;
    QMap<QString, QString> fields;
};

class RecordingCollector : public UsageEventCollector
{
public:
    QVector<PostedEvent> events;
    void postGeneralEvent(const QString &name, const QMap<QString, QString> &fields) override
    {
        events.append({ name, fields });
    }
};

// Installs the services for one test and takes them out again.
class ScopedHelperServices
{
public:
    explicit ScopedHelperServices(const HelperServices &services)
    {
        HelperServices::install(services);
    }
    // Installs an empty set, not the one in place before, so an inner scope also ends the services
    // of an outer one.
    ~ScopedHelperServices() { HelperServices::install(HelperServices()); }
};
