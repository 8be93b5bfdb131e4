#pragma once

#include "actions/PhotoMenu.h"

class PAction;
class CloudAlbumService;
class QAction;
class QActionGroup;

// The right-click menu of the source pane's rows, in one of three forms: a folder's automatic
// cloud backup switch, an album's rename and delete, and the add-picture cell's choice between
// cloud and local pictures. It only reports the choice; its owner acts on it.
class PvListRightMenu : public PhotoMenu
{
    Q_OBJECT

public:
    PvListRightMenu(const QString &folderPath, CloudAlbumService &cloud, QWidget *parent);
    PvListRightMenu(const qint64 &albumId, QWidget *parent);
    explicit PvListRightMenu(QWidget *parent);

    bool autoUpload() const { return m_autoUpload; }

signals:
    void autoUploadToCloud(bool enable);
    void albumRename(qlonglong albumId);
    void albumDelete(qlonglong albumId);
    void selectCloudPic();
    void selectLocalPic();

public slots:
    void onTrigger(QAction *action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    PAction *addEntry(const QString &text, const QString &objectName);
    QString autoUploadText() const;
    QString autoUploadText(bool on) const;
    void fixWidthFittingTexts(int designedWidth);
    void showAutoUploadState();

    CloudAlbumService *m_cloud = nullptr;
    PAction *m_autoUploadAction = nullptr;
    PAction *m_renameAction = nullptr;
    PAction *m_deleteAction = nullptr;
    PAction *m_selectCloudAction = nullptr;
    PAction *m_selectLocalAction = nullptr;
    QActionGroup *m_group = nullptr;
    bool m_autoUpload = false;
    const QString m_folderPath;
    const qint64 m_albumId = 0;
};
