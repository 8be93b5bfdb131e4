#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

// The group label of the source pane: "Cloud" for kind 0, "Local" for any other.
class PvMainTitleLabel : public QLabel
{
    Q_OBJECT

public:
    PvMainTitleLabel(int kind, QWidget *parent);
    ~PvMainTitleLabel() override;

    QString groupText() const;

public slots:
    void onChangeSkin();

protected:
    bool event(QEvent *event) override;

private:
    QLabel *m_nameLabel = nullptr;
    SkinWidgetHandle m_skinHandle;
};
