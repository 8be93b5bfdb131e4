#pragma once

#include "actions/filter/FilterServices.h"
#include "actions/filter/PvMBaseWidget.h"

class PvFilterList;
class PvFilterPageWidget;

// The "picture filter setting" panel: a page selector and the folder, size and format pages.
// Saving writes all three filter settings and, when any of them changed, lists the browser's
// source again under them.
class PvFilterWidget : public PvMBaseWidget
{
    Q_OBJECT

public:
    PvFilterWidget(const FilterServices &services, QWidget *parent);
    ~PvFilterWidget() override;

    PvFilterList *filterList() const { return m_filterList; }
    PvFilterPageWidget *pageHost() const { return m_pageHost; }

protected:
    void showEvent(QShowEvent *event) override;
    void initContent(QVBoxLayout *layout) override;

protected slots:
    void onOk() override;

private:
    const FilterServices m_services;
    PvFilterList *m_filterList = nullptr;
    PvFilterPageWidget *m_pageHost = nullptr;
};
