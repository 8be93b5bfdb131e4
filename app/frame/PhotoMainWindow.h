#pragma once

#include "app/frame/KMainWindow.h"

#include <QHash>
#include <QRect>

class PCommand;
class PhotoContext;
class PTitleBar;
class QMenu;
class PhotoResizeBorder;
class PhotoShadowBorder;
class ServicePages;

namespace platform {
class WindowMessageReceiver;
}

// The browser's frameless window base: the geometry it keeps in the settings, the window's
// commands, the resize band, the caption's double click and system menu (the caption is what
// answers the skin library's hit test as such) and the data messages other processes send to
// the window's native handle.
class PhotoMainWindow : public KMainWindow
{
    Q_OBJECT

public:
    // The private "open path" message and its answer.
    static constexpr quint32 kOpenPathTag = 0x1000;
    static constexpr quint8 kOpenPathHandled = 1;

    explicit PhotoMainWindow(PhotoContext &context, QWidget *parent = nullptr);
    ~PhotoMainWindow() override;

    PCommand *command(int commandId) const;
    virtual bool isLumigridWindow() const { return m_isLumigridWindow; }
    virtual bool isSysMenuSuppressed() const { return false; }
    virtual void showTip(const QString &text);
    virtual void refreshTip();
    virtual bool isFramePaintSuppressed() const { return false; }
    virtual QString appTitle() const;
    virtual void onCloseVetoed();
    virtual bool canClose(bool force);
    // Called at shutdown before the window is deleted.
    virtual void closeWindow();

    void setShadowVisible(bool visible);
    void saveLastGeometry();
    // Writes the current geometry as the window's remembered geometry (the caller's "normal"
    // geometry: the move, resize and state handlers keep it current).
    void saveNormalGeometry();
    void beforeClose();
    // The feedback and help pages the window's commands open; until they are given, the
    // commands do nothing.
    void setServicePages(ServicePages &pages) { m_servicePages = &pages; }
    // Makes the title bar's minimise, maximise and close requests this window's own.
    void connectTitleBar(PTitleBar *titleBar);
    // Applies the named skin (empty: the default one) when the skins folder has it; only a skin
    // that loaded is kept as the one to start with.
    void ChangeSkin(const QString &skinName);
    void detachInputMethod();
    // The caption's system menu: Restore, Move, Size, Minimize, Maximize and Close (the
    // default), enabled as the window's state allows.
    void populateSysMenu(QMenu *menu);
    // The native handle the window's data messages are addressed to (0 before it exists).
    quint32 messageHandle() const;

signals:
    void imageUpdated();
    void scaleChanged();
    void imageFilePathChanged(const QString &path);
    void siganls_closeWindow();
    void signals_resizeWindow();
    void signals_moveWindow();
    void pluginUpdated();
    void signals_skinChanged();
    // The title bar's close button was clicked, before the window is asked to close.
    void closeClicked();

public slots:
    virtual void onSkinChanged();
    void onMinimize();
    void onMaximize();
    // The close button's request: the close check runs, then the window is closed; the event
    // loop ends only when the window accepted the close.
    void onCloseRequested();
    virtual void triggerCloseMainWindow(bool);
    virtual void triggerSettings(bool);
    virtual void triggerUseHelp(bool);
    virtual void triggerFeedback(bool);
    // The dark and the default skin, each with its shadow colour.
    virtual void triggerChangeSkinBlack(bool);
    virtual void triggerChangeSkinWhtie(bool);

protected:
    // A data message sent to the window's handle; returns whether it was handled, with the
    // answer in *reply.
    virtual bool windowMessage(quint32 tag, const QByteArray &bytes, quint8 *reply);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    bool isOnCaption(const QPoint &globalPos) const;
    void showSysMenu(const QPoint &globalPos);

    PhotoContext &m_context;
    QWidget *m_titleBar = nullptr;
    QHash<int, PCommand *> m_commandMap;
    bool m_isLumigridWindow = false;
    QRect m_lastGeometry;
    QRect m_restoreGeometry;
    PhotoResizeBorder *m_resizeBorder = nullptr;
    PhotoShadowBorder *m_shadow = nullptr;

private:
    void listenForMessages();
    void onStateApplied();

    platform::WindowMessageReceiver *m_receiver = nullptr;
    ServicePages *m_servicePages = nullptr;
    quint32 m_listeningHandle = 0;
};
