#pragma once

#include "actions/filter/PvBasePpopupWidget.h"

#include <QList>
#include <QString>

class PvComboxItemButton;
class QVBoxLayout;

// The list a drop-down button opens: one entry button per entry, in adding order.
class PvComboxList : public PvBasePpopupWidget
{
    Q_OBJECT

public:
    PvComboxList(const PanelSkin &skin, QWidget *parent);
    ~PvComboxList() override;

    void addItem(const QString &text, int index);
    const QList<PvComboxItemButton *> &items() const { return m_items; }

signals:
    void clicked(const QString &text, int index);

protected slots:
    void onClicked();

private:
    QVBoxLayout *m_layout = nullptr;
    QList<PvComboxItemButton *> m_items;
};
