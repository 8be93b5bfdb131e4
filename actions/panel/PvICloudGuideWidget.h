#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class PScrollArea;
class PScrollAreaWidget;
class PvStepTitleLabel;
class QLabel;
class QVBoxLayout;

// The page the iCloud photos source shows while no iCloud photos folder is on this computer: a
// title and three numbered steps, the first two with a picture, that tell how to set up iCloud
// for Windows. A 678-wide column stays centred in the page and scrolls when the page is lower
// than the column.
class PvICloudGuideWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvICloudGuideWidget(QWidget *parent);
    ~PvICloudGuideWidget() override;

    QLabel *titleLabel() const { return m_titleLabel; }
    PvStepTitleLabel *stepTitle(int step) const;
    PScrollArea *scrollArea() const { return m_scrollArea; }
    PScrollAreaWidget *contentWidget() const { return m_contentWidget; }
    QVBoxLayout *contentLayout() const { return m_contentLayout; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPage();
    void buildColumn();
    QLabel *stepPicture(const QString &name, int width, int height);
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_titleLabel = nullptr;
    PvStepTitleLabel *m_steps[3] = {};
    PScrollArea *m_scrollArea = nullptr;
    PScrollAreaWidget *m_contentWidget = nullptr;
};
