#pragma once

#include "actions/filter/PvMBaseWidget.h"
#include "browser/grid/AddCloudDialog.h"
#include "browser/grid/GridServices.h"

#include <QString>

class PanelUsageEvents;
class PvCloudFilesWisget;

// "add pictures to %1": all of the user's cloud pictures in a picker grid; the checked ones are
// added to the album on "ok". Built once and shown again for every album.
class PvAddCloudPhotosWidget : public PvMBaseWidget, public AddCloudDialog
{
    Q_OBJECT

public:
    PvAddCloudPhotosWidget(const PanelSkin &skin, const GridServices &services,
                           PanelUsageEvents &events, QWidget *parent);
    ~PvAddCloudPhotosWidget() override;

    void setAlbumName(const QString &albumName, const qint64 &albumId) override;
    QWidget *dialogWidget() override { return this; }
    qint64 albumId() const { return m_albumId; }
    PvCloudFilesWisget *picker() const { return m_picker; }

protected:
    void showEvent(QShowEvent *event) override;
    void initContent(QVBoxLayout *layout) override;

protected slots:
    void onOk() override;

private slots:
    void onSetOkBtnEnable(bool enabled);

private:
    const GridServices m_services;
    PanelUsageEvents &m_events;
    PvCloudFilesWisget *m_picker = nullptr;
    qint64 m_albumId = 0;
};
