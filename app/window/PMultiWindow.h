#pragma once

#include "app/frame/PhotoMainWindow.h"
#include "browser/view/PvMultiPhotoView.h"
#include "foundation/services/MultiWindowAccess.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <memory>

class BrowserWorld;
class ChildWindowFocusReturn;
class LoginState;
class PMultiControl;
class PSettings;

// The browser's one top-level window: the title bar above the browsing view. It places itself
// from the saved geometry, keeps its geometry and maximised state in the settings, takes the
// request a second launch forwards, switches to the requested tab and ends the event loop when
// it is closed.
class PMultiWindow : public PhotoMainWindow, public MultiWindowAccess
{
    Q_OBJECT

public:
    explicit PMultiWindow(PhotoContext &context, QWidget *parent = nullptr);
    ~PMultiWindow() override;

    void initView(PMultiControl *controller, const QString &firstFile, const QString &source);
    void handleOpenRequest(const QString &source, const QString &firstFile, const QString &tab);
    void tryGoToTab(bool waitForAutoLogin);

    QWidget *widget() const override { return const_cast<PMultiWindow *>(this); }
    PvMultiPhotoView *photoView() const override { return m_view; }
    void openPicture(const QString &path);
    QString multiSource() const override;
    void setPendingTab(const QString &tab) { m_pendingTab = tab; }
    // The login the browser tags its cloud work with; set before initView.
    void setBrowserLogin(const LoginState *login) { m_browserLogin = login; }
    QString pendingTab() const { return m_pendingTab; }
    QSize mainWindowSize() const;
    // The size the window opens with: the screen's available size when the settings say
    // maximised, else the saved geometry's size.
    static QSize savedWindowSize(const PSettings *settings);

    void showTip(const QString &text) override;
    void refreshTip() override;
    void closeWindow() override;
    // Null before initView.
    ChildWindowFocusReturn *focusReturn() const { return m_focusReturn; }

signals:
    void signals_moveReduceTips(const QPoint &pos);

protected slots:
    void onDelayInit();
    void triggerSettings(bool) override;
    void onCheckStartAndGotoCloudTab();

protected:
    bool windowMessage(quint32 tag, const QByteArray &bytes, quint8 *reply) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void placeWindow();
    void saveMaximizedState();
    void saveWindowState();
    void bringToFront();

    PMultiControl *m_controller = nullptr;
    PvMultiPhotoView *m_view = nullptr;
    ChildWindowFocusReturn *m_focusReturn = nullptr;
    const LoginState *m_browserLogin = nullptr;
    std::unique_ptr<BrowserWorld> m_browserWorld;
    bool m_firstMove = true;
    // A drag or an interactive resize sends a stream of events, and every settings write
    // rewrites the settings file: the state is written once the stream pauses, and on close.
    QTimer m_stateSaveTimer;
    QPixmap m_background;
    QString m_pendingTab;
    bool m_initialized = false;
    // The first show and the delayed start each run their steps once.
    bool m_firstShowDone = false;
    bool m_delayInitDone = false;
};
