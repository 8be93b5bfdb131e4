#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>

class PSettings;
class UnderLinePushButton;

// One row of the picture facts: a title at the left and the value at the right, the value a
// link-like button.
class PvPictureInfoLabel : public QLabel
{
    Q_OBJECT

public:
    PvPictureInfoLabel(const QString &title, const PSettings &settings, QWidget *parent);
    ~PvPictureInfoLabel() override;

    void setText(const QString &text);
    QLabel *titleLabel() const { return m_titleLabel; }
    UnderLinePushButton *valueButton() const { return m_valueButton; }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;

private:
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    const PSettings &m_settings;
    QString m_title;
    QLabel *m_titleLabel = nullptr;
    UnderLinePushButton *m_valueButton = nullptr;
};
