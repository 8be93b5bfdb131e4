#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "actions/panel/FuncGuideServices.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QSize>
#include <QWidget>

class PvPictureInfoLabel;
class QLabel;

// The facts of the one selected picture in the function panel: its name, and its pixel size,
// file size and time. A size the grid does not know yet is read in the background. Clicking
// the size or the file size asks for the resize or the compress tool.
class PvPictureInfoWidget : public QWidget
{
    Q_OBJECT

public:
    PvPictureInfoWidget(const FuncGuideServices &services, QWidget *parent);
    ~PvPictureInfoWidget() override;

    void setInfo(const FuncGuidePictureInfo &source, bool requestSize);
    const FuncGuidePictureInfo &info() const { return m_info; }
    QLabel *nameLabel() const { return m_nameLabel; }
    PvPictureInfoLabel *sizeRow() const { return m_sizeRow; }
    PvPictureInfoLabel *volumeRow() const { return m_volumeRow; }
    PvPictureInfoLabel *timeRow() const { return m_timeRow; }

signals:
    void funcClicked(const QString &tool, const QString &click);

public slots:
    void onFuncClicked();
    void onPicSizeGet(const QString &path, const QSize &size);

protected:
    bool event(QEvent *event) override;

private:
    PvPictureInfoLabel *addRow(const QString &title, const QString &role);
    void setRowShown(PvPictureInfoLabel *row, bool shown);
    void requestSize();
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    const FuncGuideServices m_services;
    QLabel *m_nameLabel = nullptr;
    FuncGuidePictureInfo m_info;
    PvPictureInfoLabel *m_sizeRow = nullptr;
    PvPictureInfoLabel *m_volumeRow = nullptr;
    PvPictureInfoLabel *m_timeRow = nullptr;
};
