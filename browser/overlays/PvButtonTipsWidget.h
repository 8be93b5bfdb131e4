#pragma once

#include "skin/widgets/PvBaseDialog.h"

#include <QString>

class QLabel;

// The waiting tip of long operations: a dark rounded window modal to its parent window, with a
// text ("pasting", "deleting" or the waiting operation's own) and a "cancle" link that hides the
// tip and cancels the operation. Each show centres it over its parent again. GUI thread only.
class PvButtonTipsWidget : public PvBaseDialog
{
    Q_OBJECT

public:
    explicit PvButtonTipsWidget(QWidget *parent = nullptr);

    // The paste or delete form: cancelling reports cancel(bool) with pasting.
    void setOperation(bool pasting);
    // The keyed form: cancelling reports cancel(QString) with the key.
    void setWaitingKey(const QString &key, const QString &text);
    // The key of the keyed form; empty in the paste or delete form.
    QString waitingKey() const { return m_keyed ? m_key : QString(); }
    QLabel *textLabel() const { return m_textLabel; }

signals:
    void cancel(bool pasting);
    void cancel(const QString &key);

public slots:
    void onCancel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_pasting = false;
    bool m_keyed = false;
    QString m_key;
    QLabel *m_textLabel = nullptr;
};
