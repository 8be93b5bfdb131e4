#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

// The title row above a recent time group: "today", "in 7 days" or "in this month".
class PvShowTimeListTitle : public QLabel
{
    Q_OBJECT

public:
    PvShowTimeListTitle(int showType, QWidget *parent);
    ~PvShowTimeListTitle() override;

    static QString titleText(int showType);
    QString nameText() const;

public slots:
    void onChangeSkin();

protected:
    bool event(QEvent *event) override;

private:
    SkinWidgetHandle m_skinHandle;
    QLabel *m_nameLabel = nullptr;
    int m_showType;
};
