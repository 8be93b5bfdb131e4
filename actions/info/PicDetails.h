#pragma once

#include "skin/widgets/SkinWidget.h"

#include <QList>
#include <QSharedPointer>

class ImageWrapper;
class PCommonScrollArea;
class PvDetailsItem;
struct PicInfoServices;

// The EXIF page ("more" tab) of the picture information window: fourteen camera and exposure
// facts of one picture in a scrolling column, from the EXIF record its picture object read.
// Inside the window it records its shows.
class PicDetails : public SkinWidget
{
    Q_OBJECT

public:
    PicDetails(const PicInfoServices &services, QWidget *parent);

    // The rows top to bottom: maker, model, lens, f-number, maximum aperture, exposure time,
    // exposure bias, ISO, focal length, metering, flash, white balance, light source, program.
    QList<PvDetailsItem *> rows() const { return m_rows; }
    PCommonScrollArea *scrollArea() const { return m_scrollArea; }

    // Nothing changes for a code without a text.
    void setFlashValue(quint16 flash);

public slots:
    void updateImageInfo(const QSharedPointer<ImageWrapper> &image);
    void clear();

protected:
    void applySkin() override;
    void showEvent(QShowEvent *event) override;

private:
    void initView();

    QList<PvDetailsItem *> m_rows;
    PCommonScrollArea *m_scrollArea = nullptr;
    const PicInfoServices &m_services;
};
