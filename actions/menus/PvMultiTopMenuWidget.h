#pragma once

#include "actions/menus/TopMenuServices.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CommandPushButton;
class PvMenuThread;

// The row of buttons at the top of the pictures' right-click menus: Copy, Cut, Paste, Save as
// and Delete for local pictures, Delete (Remove inside a cloud album) for cloud pictures. The
// file work runs on the menus' workers; the page is reloaded when the work concerned it.
class PvMultiTopMenuWidget : public QWidget
{
    Q_OBJECT

public:
    enum ActionId {
        CopyAction = 0,
        PasteAction = 1,
        CutAction = 2,
        SaveAsAction = 3,
        DeleteAction = 4
    };

    PvMultiTopMenuWidget(const TopMenuServices &services, bool cloud, QWidget *parent = nullptr);
    ~PvMultiTopMenuWidget() override;

    // from is "click" for a button, "shortcut" for a keyboard shortcut.
    void doAction(int id, const QString &from);
    void setClipboardFiles(bool copy);
    void paste();
    void saveAs();
    void deleteSelected();
    void refreshSelection();
    void updatePasteButton();
    void stopWorker();
    void showProgressTip(bool pasting);

    QStringList files() const { return m_files; }
    QString lastSaveFolder() const { return m_lastSaveFolder; }
    // Null for a button the bar does not have.
    CommandPushButton *button(int id) const;

signals:
    void triggered(bool checked);
    void updateArea();

public slots:
    void onTriggered(bool checked);
    void onUpdateArea();
    void onCancel(bool checked);
    void onThreadFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CommandPushButton *makeButton(int id, const char *icon, const QString &text,
                                  const char *spyName);
    void layOutLocal();
    void layOutCloud();
    void startWorker(PvMenuThread *worker);
    void deleteInAlbum(qint64 albumId, const QList<qint64> &ids);
    void reportLeftFiles(PvMenuThread *worker);
    void joinWorkers();

    TopMenuServices m_services;
    CommandPushButton *m_copyButton = nullptr;
    CommandPushButton *m_cutButton = nullptr;
    CommandPushButton *m_pasteButton = nullptr;
    CommandPushButton *m_saveAsButton = nullptr;
    CommandPushButton *m_deleteButton = nullptr;
    QStringList m_files;
    QString m_lastSaveFolder;
    bool m_cloud;
    QPointer<PvMenuThread> m_worker;
    // Every worker still alive, detached ones included: they all use this bar's services.
    QList<QPointer<PvMenuThread>> m_liveWorkers;
};
