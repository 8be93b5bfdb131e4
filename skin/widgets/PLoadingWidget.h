#pragma once

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

// The spinning "loading" indicator shown over a view while something loads: the skin's loading
// icon turning in place, optionally with a line of text below it. Frameless and translucent; it
// turns only while visible. Owned by its parent; GUI thread only.
class PLoadingWidget : public QWidget
{
    Q_OBJECT

public:
    // keepDefaultColour keeps the grey text also under the dark skin.
    explicit PLoadingWidget(QWidget *parent = nullptr, const QString &text = QString(),
                            bool keepDefaultColour = false);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    int angle() const { return m_angle; }
    bool isTurning() const { return m_timer.isActive(); }

public slots:
    void onTimeout();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QTimer m_timer { this };
    int m_angle = 0;
    QPixmap m_pixmap;
    bool m_keepDefaultColour = false;
};
