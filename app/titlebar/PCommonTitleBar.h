#pragma once

#include "app/titlebar/PTitleBar.h"
#include "app/titlebar/TitleMenuServices.h"

class PhotoContext;
class PSettings;
class PhotoUsageEvents;
class PvTitleMoreMenu;
class PvVersionChangesLabel;
class RedDotTipPushButton;

// The title bar with the "more" button: its drop-down menu, the red badge that announces a new
// version with the version-changes panel, and a layout step once the window has its size (the
// centre widget is hidden while the title bar is too narrow for it).
//
// The subclass sets the more button and the centre widget. GUI thread only.
class PCommonTitleBar : public PTitleBar
{
    Q_OBJECT

public:
    // owner is handed to the more menu (the picture controller).
    PCommonTitleBar(PhotoContext &context, QObject *owner, QWidget *parent);

    virtual double freeSpaceWidth() const;
    RedDotTipPushButton *moreButton() const { return m_moreButton; }
    PvTitleMoreMenu *moreMenu() const { return m_moreMenu; }
    PvVersionChangesLabel *versionChangesLabel() const { return m_versionChangesLabel; }
    QWidget *controlWidget() const { return m_controlWidget; }

public slots:
    void triggerViewDelayInit();
    void triggerVersionChangesHided();
    void triggerMoreMenuBtnOlder();
    void triggerDelayedInitVC();
    void triggerMoreMenu();
    void onSendCloudInfo(bool);

protected:
    void addLeftPart(QHBoxLayout *layout) override;
    void addCenterPart(QHBoxLayout *layout) override;
    virtual void showMoreMenu();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QWidget *m_controlWidget = nullptr;
    RedDotTipPushButton *m_moreButton = nullptr;

    PSettings &m_settings;
    PhotoUsageEvents *m_usageEvents;

private:
    bool m_delayInitDone = false;
    double m_freeSpace = 0.0;
    PvTitleMoreMenu *m_moreMenu = nullptr;
    PvVersionChangesLabel *m_versionChangesLabel = nullptr;
    QObject *m_owner = nullptr;
    TitleMenuServices m_menuServices;
};
