#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>

class PanelSkin;
class PvComboBoxButton;
class QLineEdit;

// A size bound of the filter: a number with its KB or MB unit, -1 bytes when the field is empty.
// The field shows whole units, so it keeps the bytes it was given until the user edits the
// number or the unit: an untouched 1500 reads back as 1500, not as the 1024 that "1 KB" means.
class PvSizeLimitComboxWidget : public QWidget
{
    Q_OBJECT

public:
    PvSizeLimitComboxWidget(const PanelSkin &skin, qint64 bytes, QWidget *parent);
    ~PvSizeLimitComboxWidget() override;

    void setBytes(qint64 bytes);
    qint64 bytes() const;

    QLineEdit *numberField() const { return m_numberField; }
    PvComboBoxButton *unit() const { return m_unit; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 enteredBytes() const;
    void applyStyle();

    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    QLineEdit *m_numberField = nullptr;
    PvComboBoxButton *m_unit = nullptr;
    qint64 m_storedBytes = -1;
    bool m_edited = false;
};
