#pragma once

#include "app/titlebar/TitleMenuServices.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

class KSvgPushButton;
class PvChangedPageButton;
class PvVersionButtonWidget;
class QGraphicsDropShadowEffect;

// What is new in this version: three pictures, one at a time, in a frameless rounded panel
// centred over the main window, turning by themselves every 4 seconds and by hand with the side
// buttons or the tab buttons; every turn by hand restarts the 4 seconds. When the panel goes, it
// reports how long it was shown and whether the user turned a page.
class PvVersionChangesLabel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 3;

    PvVersionChangesLabel(const TitleMenuServices &services, QWidget *parent);
    ~PvVersionChangesLabel() override;

    int currentPage() const { return m_index; }
    QImage pagePicture() const { return m_picture; }
    QTimer &pageTimer() { return m_pageTimer; }
    // Milliseconds of a monotonic clock, for the shown time.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    PvChangedPageButton *previousButton() const { return m_previous; }
    PvChangedPageButton *nextButton() const { return m_next; }
    KSvgPushButton *closeButton() const { return m_close; }
    PvVersionButtonWidget *tabButtons() const { return m_tabs; }

signals:
    void signal_hid();

public slots:
    void triggerTabBtn(int id);
    void triggerShow();
    void triggerHide();
    void triggerSwitchPicBtn();
    void onMainWindowClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void loadPage(const QString &page);
    void turnTo(int index);
    void reportGone(const QString &way);
    qint64 now() const;

    TitleMenuServices m_services;
    KSvgPushButton *m_close = nullptr;
    PvChangedPageButton *m_previous = nullptr;
    PvChangedPageButton *m_next = nullptr;
    QTimer m_pageTimer;
    bool m_dragging = false;
    QPoint m_dragAnchor;
    bool m_changed = false;
    qint64 m_shownAt = 0;
    int m_index = 0;
    QImage m_picture;
    PvVersionButtonWidget *m_tabs = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    std::function<qint64()> m_clock;
};
