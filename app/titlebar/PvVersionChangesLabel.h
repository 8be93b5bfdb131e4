#pragma once

#include <QWidget>

// Placeholder for the version-changes panel until the panel itself is built: it never shows and
// never reports itself hidden, so the "new version" mark stays set for the real panel.
class PvVersionChangesLabel : public QWidget
{
    Q_OBJECT

public:
    explicit PvVersionChangesLabel(QWidget *parent);

signals:
    void signal_hid();

public slots:
    void triggerShow();
};
