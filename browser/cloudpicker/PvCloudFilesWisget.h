#pragma once

#include "browser/grid/GridServices.h"

#include <QWidget>

class PanelSkin;
class PvMultiPhotoArea;
class QStackedLayout;

// The picker of the add-cloud-pictures dialog: the thumbnail grid in its cloud-picker mode, or
// the "no picture" page once the grid found nothing to show.
class PvCloudFilesWisget : public QWidget
{
    Q_OBJECT

public:
    PvCloudFilesWisget(const PanelSkin &skin, const GridServices &services, QWidget *parent);
    ~PvCloudFilesWisget() override;

    PvMultiPhotoArea *grid() const { return m_grid; }
    QStackedLayout *stack() const { return m_stack; }
    // Back to the grid page for a new listing.
    void showGridPage();

signals:
    void setOkBtnEnable(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onNoImage();

private:
    const PanelSkin &m_skin;
    QStackedLayout *m_stack = nullptr;
    PvMultiPhotoArea *m_grid = nullptr;
};
