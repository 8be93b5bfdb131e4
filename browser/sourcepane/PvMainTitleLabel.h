#pragma once

#include <QLabel>

// The group label of the source pane: "Cloud" for kind 0, "Local" for any other.
class PvMainTitleLabel : public QLabel
{
    Q_OBJECT

public:
    PvMainTitleLabel(int kind, QWidget *parent);

    QString groupText() const;

private:
    QLabel *m_nameLabel = nullptr;
};
