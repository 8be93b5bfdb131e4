#pragma once

#include <QSharedPointer>
#include <QWidget>

class ImageWrapper;
class PvDetailsItem;
struct PicInfoServices;

// The general page ("routine" tab) of the picture information window: name, type, sizes,
// pixel size, dates and folder of one picture file, with buttons to rename, convert, compress,
// resize and open the folder. Inside the window it records its shows and button clicks.
class PicRoutine : public QWidget
{
    Q_OBJECT

public:
    PicRoutine(const PicInfoServices &services, QWidget *parent);

    PvDetailsItem *nameRow() const { return m_nameRow; }
    PvDetailsItem *typeRow() const { return m_typeRow; }
    PvDetailsItem *fileSizeRow() const { return m_fileSizeRow; }
    PvDetailsItem *diskSizeRow() const { return m_diskSizeRow; }
    PvDetailsItem *pixelSizeRow() const { return m_pixelSizeRow; }
    PvDetailsItem *dateTakenRow() const { return m_dateTakenRow; }
    PvDetailsItem *modifiedRow() const { return m_modifiedRow; }
    PvDetailsItem *pathRow() const { return m_pathRow; }
    QList<PvDetailsItem *> rows() const;

public slots:
    void updateImageInfo(const QSharedPointer<ImageWrapper> &image);
    void clear();
    void onClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initView();
    QString buttonWordOf(QObject *row) const;
    QString shortDateTime(const QDateTime &dateTime) const;

    PvDetailsItem *m_nameRow = nullptr;
    PvDetailsItem *m_typeRow = nullptr;
    PvDetailsItem *m_fileSizeRow = nullptr;
    PvDetailsItem *m_diskSizeRow = nullptr;
    PvDetailsItem *m_pixelSizeRow = nullptr;
    PvDetailsItem *m_dateTakenRow = nullptr;
    PvDetailsItem *m_modifiedRow = nullptr;
    PvDetailsItem *m_pathRow = nullptr;
    const PicInfoServices &m_services;
};
