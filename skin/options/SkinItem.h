#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QPixmap>
#include <QPushButton>
#include <QString>

// One skin in the skin chooser: the skin's preview with its display name under it, framed while
// the pointer is over it or while it is the current skin, which also carries a check mark in
// its bottom-right corner. The chooser creates one tile per skin folder and keeps it only when
// loadSkinInfo succeeds; the empty name stands for the built-in skin, which has no folder.
//
// GUI thread only.
class SkinItem : public QPushButton
{
    Q_OBJECT

public:
    explicit SkinItem(const QString &name, QWidget *parent = nullptr);
    ~SkinItem() override;

    // Reads the display name and the preview; false when the skin folder cannot be entered,
    // its "meta.xml" is missing or malformed, or it names the skin not in the first UI
    // language. A missing preview does not fail it.
    bool loadSkinInfo();
    // Becoming selected records the skin as the current one in the settings; setting the
    // value the tile already has does nothing.
    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    QString skinName() const { return m_skinName; }
    QString displayName() const { return m_displayName; }
    QPixmap preview() const { return m_preview; }
    QPixmap selectionMark() const { return m_selectionMark; }
    void reloadSelectionMark();

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool loadFolderInfo();
    void paintPreview(QPainter &painter);
    void paintFrame(QPainter &painter);
    void paintName(QPainter &painter);

    bool m_selected = false;
    bool m_hovered = false;
    QString m_skinName;
    QString m_displayName;
    QPixmap m_selectionMark;
    QPixmap m_preview;
    SkinWidgetHandle m_skinWidget;
};
