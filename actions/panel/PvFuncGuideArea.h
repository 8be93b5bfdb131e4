#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "actions/panel/FuncGuideServices.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QImage>
#include <QWidget>
#include <vector>

class KSvgPushButton;
class PvAddToAblumMenu;
class PvPictureInfoWidget;
class QLabel;
class QTextBrowser;
class QVBoxLayout;

// The narrow panel right of the picture grid. Under a pile of up to three thumbnail cards it
// shows what the browser shows (a folder with its backup switch, a picture count, one picture's
// facts or the size of a selection) and the actions that fit: upload, add to a cloud album,
// edit and print.
class PvFuncGuideArea : public QWidget
{
    Q_OBJECT

public:
    enum FuncGuideMode {
        SingleLocal = 0,
        SingleUploaded = 1,
        MultiWithLocal = 2,
        MultiUploaded = 3,
        Folder = 4,
        CountOnly = 5,
    };

    PvFuncGuideArea(const FuncGuideServices &services, QWidget *parent);
    ~PvFuncGuideArea() override;

    void setFolder(const QString &folderPath);
    void setPictureCount(int count);
    // The browser calls it only with a non-empty list.
    void setPictures(const std::vector<FuncGuidePictureInfo> &pictures, bool inCloudAlbum);
    void setSelectedCount(bool hasSelection, int count);
    // The backup of folderPath was switched elsewhere.
    void updateBackupState(const QString &folderPath, bool on);
    void refresh();

    int mode() const { return m_mode; }
    const std::vector<QImage> &thumbnails() const { return m_thumbnails; }
    PvPictureInfoWidget *pictureInfo() const { return m_pictureInfo; }
    PvAddToAblumMenu *albumMenu() const { return m_albumMenu; }

public slots:
    void onUploadToCloud();
    void onAddToAlbum();
    void onPictureEdit();
    void onPicturePrint();
    void onFolderAutoBackUp();
    void onFuncClicked(const QString &tool, const QString &click);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage folderThumbnail() const;
    QImage thumbnailCard(const QImage &source, bool dimmed) const;
    void rebuildThumbnails();
    void initPanel(int mode, bool inCloudAlbum, bool force);
    void renewTexts();
    void buildHead(int &height);
    void buildBackupRow(int &height);
    void buildButtons(bool inCloudAlbum, int &height);
    KSvgPushButton *addButton(const QString &text, const char *option, int spacing,
                              const QString &role, int &height);
    QLabel *addLabel(const QString &text, const QString &role);
    void clearPanel();
    QString selectedText() const;
    QString folderNameText();
    QString folderWord() const;
    bool isShownFolder() const;
    QString backupText(bool on) const;
    void setBackupSwitch(bool on);
    void refreshBackupState();
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    const FuncGuideServices m_services;
    QVBoxLayout *m_layout = nullptr;
    PvPictureInfoWidget *m_pictureInfo = nullptr;
    QLabel *m_selectedLabel = nullptr;
    QLabel *m_folderLabel = nullptr;
    QTextBrowser *m_backupText = nullptr;
    KSvgPushButton *m_backupSwitch = nullptr;
    KSvgPushButton *m_uploadButton = nullptr;
    KSvgPushButton *m_addToAlbumButton = nullptr;
    KSvgPushButton *m_editButton = nullptr;
    KSvgPushButton *m_printButton = nullptr;
    PvAddToAblumMenu *m_albumMenu = nullptr;
    std::vector<FuncGuidePictureInfo> m_pictures;
    int m_selectedCount = 0;
    int m_pictureCount = 0;
    std::vector<QImage> m_thumbnails;
    int m_mode = Folder;
    QString m_folderPath;
    bool m_built = false;
};
