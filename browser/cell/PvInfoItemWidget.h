#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class PvTextLabel;
class QLabel;

// One row of the picture information card: what the row tells on the left ("name", "size",
// "time" or "path"), the value on the right in a label of fixed width.
class PvInfoItemWidget : public QWidget
{
    Q_OBJECT

public:
    enum Kind { Name = 0, Size = 1, Time = 2, Path = 3 };

    PvInfoItemWidget(int kind, QWidget *parent);
    ~PvInfoItemWidget() override;

    int kind() const { return m_kind; }
    QLabel *nameLabel() const { return m_nameLabel; }
    PvTextLabel *textLabel() const { return m_textLabel; }

public slots:
    void onUpdateSkin();

protected:
    bool event(QEvent *event) override;

private:
    QString kindText() const;

    SkinWidgetHandle m_skinHandle;
    const int m_kind;
    QLabel *m_nameLabel = nullptr;
    PvTextLabel *m_textLabel = nullptr;
};
