#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class PvInfoItemWidget;
class QGraphicsDropShadowEffect;

// The floating card a thumbnail cell shows when the pointer rests on it: the picture's name, its
// pixel and file size, a time and its folder, long values wrapped over up to six lines. A
// frameless translucent window with a shadow; the cell owns it and keeps it hidden until then.
class PvFileInfoHoverWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvFileInfoHoverWidget(const QString &path);

    // Refills the rows for another picture; the same or an empty path changes nothing.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    // Empty until the cell has read the picture's size; the size row shows only with one.
    void setPictureSize(const QSize &size) { m_pictureSize = size; }
    QSize pictureSize() const { return m_pictureSize; }
    void adjustHeight();

    PvInfoItemWidget *nameRow() const { return m_nameRow; }
    PvInfoItemWidget *sizeRow() const { return m_sizeRow; }
    PvInfoItemWidget *timeRow() const { return m_timeRow; }
    PvInfoItemWidget *pathRow() const { return m_pathRow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PvInfoItemWidget *addRow(int kind, const char *spyName);
    void fillRows(const QString &timeText);
    QRect cardRect() const;
    void updateMask();

    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QString m_path;
    QSize m_pictureSize;
    PvInfoItemWidget *m_nameRow = nullptr;
    PvInfoItemWidget *m_sizeRow = nullptr;
    PvInfoItemWidget *m_timeRow = nullptr;
    PvInfoItemWidget *m_pathRow = nullptr;
};
