#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The common base of the source pane's rows: hover, selection and the lit state of flashing,
// painted as one rounded highlight behind the row.
class PvCommonDirWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFlashTicks = 6;
    static constexpr int kFlashIntervalMs = 350;

    PvCommonDirWidget(int kind, QWidget *parent);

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

protected:
    virtual void restyle();
    virtual void setLit(bool lit);
    void applyLabelColour(bool on);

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
};
