#pragma once

#include "cloud/http/HttpRespBaseInfo.h"
#include "foundation/services/UserAgreementDialog.h"
#include "skin/widgets/PvBaseDialog.h"

#include <functional>
#include <memory>

class AgreementConsent;
class KSvgPushButton;
class OpacityPushButton;
class QStackedLayout;
class WebViewContainer;
class WebViewContainerFactory;

// Shows the cloud album's service agreement and records the user's consent: it closes with 1
// once the album service reports the consent valid, with 0 after Disagree or Escape. Agree is on
// only while the agreement page itself has loaded and no consent request is in flight; the page's
// links open in the view, and the back button brings the agreement back.
class PUserAgreementDlg : public PvBaseDialog, public UserAgreementDialog
{
    Q_OBJECT

public:
    // showBackupHint shows a hint in the main window's picture view.
    PUserAgreementDlg(AgreementConsent &consent, WebViewContainerFactory &webViews,
                      std::function<void(const QString &)> showBackupHint, QWidget *parent);
    ~PUserAgreementDlg() override;

    void setForBackup(bool forBackup) override;
    void setSource(const QString &text) override;
    QObject *dialogObject() override { return this; }
    int exec() override { return PvBaseDialog::exec(); }

protected:
    void showEvent(QShowEvent *event) override;

protected slots:
    void onWebPageGoBack();
    void onWebAddressChange(const QString &url);
    void onOkClicked();
    void onCancelClicked();
    void onBrowserCreated();
    void onLoadedFinished(bool ok);
    void onLoadFinishedWithDetail(bool ok, qint64 frameId, const QString &url, int httpStatus);
    void onAlbumAgreeStateChange();
    void onAlbumAgreeAdd(const HttpRespBaseInfo &info);

private:
    struct Data;

    void buildWidgets(WebViewContainerFactory &webViews);
    QLayout *buildTitleRow();
    void buildPageStack(QLayout *mainLayout, WebViewContainerFactory &webViews);
    QLayout *buildButtonRow();
    void connectContainer();

    AgreementConsent &m_consent;
    std::function<void(const QString &)> m_showBackupHint;
    std::unique_ptr<Data> d;
    QString m_source;
};
