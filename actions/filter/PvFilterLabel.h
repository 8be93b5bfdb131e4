/*
 * Declares a clickable selector entry that keeps its own selected and hovered state but leaves
 * exclusive selection to its owner.
 */
#pragma once

#include "actions/filter/PictureFilterType.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

class PanelSkin;

// One entry of the filter dialog's page selector.
class PvFilterLabel : public QLabel
{
    Q_OBJECT

public:
    PvFilterLabel(const PanelSkin &skin, PictureFilterType type, QWidget *parent);
    ~PvFilterLabel() override;

    PictureFilterType type() const { return m_type; }
    bool isSelected() const { return m_selected; }
    // Changes the look only; clicked is not emitted.
    void setSelected(bool selected);
    QLabel *nameLabel() const { return m_nameLabel; }

signals:
    // Comes on release of the left button, after the press has already selected the entry.
    void clicked(PictureFilterType type);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    // Held by reference, so the skin object must outlive the entry.
    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    const PictureFilterType m_type;
    QLabel *m_nameLabel = nullptr;
    bool m_hovered = false;
    bool m_selected;
};
