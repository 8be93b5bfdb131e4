/*
 * A clickable row that pairs an icon label with a name label and carries the id of the album it
 * stands for.
 */
#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

class PSettings;

// One entry of the album picker: the album icon and the album's name, highlighted while the
// pointer is on it or presses it.
class PvAlbumLabel : public QLabel
{
    Q_OBJECT

public:
    PvAlbumLabel(const QString &name, const PSettings &settings, QWidget *parent);
    ~PvAlbumLabel() override;

    qint64 albumId() const { return m_albumId; }
    void setAlbumId(qint64 albumId) { m_albumId = albumId; }
    QString name() const { return m_name; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    void setIcon(const QString &iconName);

signals:
    void clicked(qlonglong albumId);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySkin();
    void fitName();

    SkinWidgetHandle m_skinHandle;
    // Held by reference, so the settings object must outlive this label.
    const PSettings &m_settings;
    QString m_name;
    // Starts at 0. PvAlbumsWidget sets it on the rows it adds for albums, but not on its "create
    // album" row.
    qint64 m_albumId = 0;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    // Hover and press are kept as two separate flags, so one can change without losing the other.
    bool m_hovered = false;
    bool m_pressed = false;
};
