#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QTimer>
#include <QWidget>

class PvDirListWidget;
class QLabel;

// The common base of the source pane's rows: hover, selection and the lit state of flashing,
// painted as one rounded highlight behind the row. Rows that stand for a place pictures can go
// (the cloud pictures, an album, a folder) take picture drops and hand them to the browsing view.
class PvCommonDirWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFlashTicks = 6;
    static constexpr int kFlashIntervalMs = 350;

    PvCommonDirWidget(int kind, QWidget *parent);
    ~PvCommonDirWidget() override;

    int kind() const { return m_kind; }
    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    bool isLit() const { return m_lit; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isFlashing() const { return m_flashTimer.isActive(); }
    void setSelected(bool selected);
    // Tests shorten the ticks; the look is the same.
    void setFlashInterval(int ms) { m_flashTimer.setInterval(ms); }

public slots:
    void flashing();
    void onFlashing();
    virtual void stopFlashing();
    void onChangeSkin();
    void onMenuAboutToHide();
    void onAcceptDragFiles(const QStringList &files);

protected:
    virtual void restyle();
    virtual void setLit(bool lit);
    // Hands the pictures to where the row stands for; nothing by default.
    virtual void dropFiles(const QStringList &files);
    virtual bool takesDrops() const;
    virtual void applyLabelColour(bool on);
    // The name's colour for the skin, lit (selected, flashing) or not.
    static QColor labelColour(bool on);
    void setHovered(bool hovered);
    // Gives the pictures to the browsing view with the place they go to.
    void handToView(const QString &target, const QStringList &files);
    // The source pane the row sits in; null outside one.
    PvDirListWidget *pane() const;

    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    QLabel *m_nameLabel = nullptr;
    QString m_name;
    bool m_expanded = false;

private:
    const int m_kind;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_lit = false;
    int m_flashCount = 0;
    QTimer m_flashTimer;
    SkinWidgetHandle m_skinHandle;
};
