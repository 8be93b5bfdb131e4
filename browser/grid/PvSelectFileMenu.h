#pragma once

#include "actions/PhotoMenu.h"

class QAction;

// The add-picture cell's menu: pick cloud pictures or local pictures to add to the album.
class PvSelectFileMenu : public PhotoMenu
{
    Q_OBJECT

public:
    explicit PvSelectFileMenu(QWidget *parent);

    QAction *selectCloudPicAction() const { return m_selectCloudPic; }
    QAction *selectLocalPicAction() const { return m_selectLocalPic; }

signals:
    void selectCloudPic();
    void selectLocalPic();

private slots:
    void onTrigger(QAction *action);

private:
    QAction *m_selectCloudPic = nullptr;
    QAction *m_selectLocalPic = nullptr;
};
