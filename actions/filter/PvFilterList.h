#pragma once

#include "actions/filter/PictureFilterType.h"

#include <QWidget>

class PanelSkin;
class PvFilterLabel;

// The filter dialog's page selector: folder, picture size and format, one selected at a time.
class PvFilterList : public QWidget
{
    Q_OBJECT

public:
    PvFilterList(const PanelSkin &skin, QWidget *parent);

    PvFilterLabel *entry(PictureFilterType type) const;

signals:
    void currentPageChanged(PictureFilterType type);

private slots:
    void onClicked(PictureFilterType type);

private:
    PvFilterLabel *m_folderEntry = nullptr;
    PvFilterLabel *m_sizeEntry = nullptr;
    PvFilterLabel *m_formatEntry = nullptr;
};
