#pragma once

#include "account/userpanel/PvPosition.h"
#include "platform/suite/AugurStatus.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

struct PvWebUserPanelServices;

// The account panel that drops down under the title bar's account button: a frameless tool
// window showing the account service's page ("Loading..." until it has loaded), with a shadow
// window around it. It stays while the pointer is over its button, its outline or itself, hides
// otherwise or when the program's windows lose the focus, and closes itself (deleting itself)
// once it stayed hidden for a delay that doubles at every hide. GUI thread only.
class PvWebUserPanel : public QWidget, public PvPosition
{
    Q_OBJECT

public:
    PvWebUserPanel(const PvWebUserPanelServices &services, QWidget *parent);
    ~PvWebUserPanel() override;

    // Shows the panel for anchor, loading the page again when its last load failed; nothing
    // while it is visible.
    void showPanel(QWidget *anchor);

    // The resource codes of the panel's remote configuration; the second one is its banner's.
    static const QString kConfigCode;
    static const QString kBannerCode;

public slots:
    void createWebBrowser();
    void onBrowserCreated();
    void onLoadStart();
    void onLoadedFinished(bool ok);
    void onSizeChange(int width, int height);
    void onGetAugurInfo(const QString &code, AugurStatus status, const QList<QJsonObject> &configs);
    void onDestroyTimerTimeout();
    void onCheckMouse();
    void onDelayHide();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Data;
    Data *d;
};
