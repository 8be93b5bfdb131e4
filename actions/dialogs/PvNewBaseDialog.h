#pragma once

#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/PvBaseDialog.h"

#include <QFont>

class KSvgPushButton;
class PCheckBox;
class PSettings;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The titled dialog base in the design-system look: a white rounded card with a drop shadow, a
// bold title with a close button, a content area and a bottom row (a hidden check box, Cancel and
// OK). The widgets exist only once the subclass calls initUi(), so its overrides of the building
// steps take effect; until then the setters do nothing.
class PvNewBaseDialog : public PvBaseDialog
{
    Q_OBJECT

public:
    PvNewBaseDialog(QWidget *parent, PSettings &settings);
    ~PvNewBaseDialog() override;

    void initUi();
    void setTitle(const QString &text);
    void setContentText(const QString &text);
    void setCancelText(const QString &text);
    void setOkText(const QString &text);

    virtual void setContentHeight(int height);

protected:
    virtual void initContent();
    virtual void initButtons();
    virtual void initBottom();
    virtual void updateSkin();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    QVBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QHBoxLayout *m_bottomLayout = nullptr;
    KSvgPushButton *m_closeButton = nullptr;
    KSvgPushButton *m_cancelButton = nullptr;
    KSvgPushButton *m_okButton = nullptr;
    QFont m_font;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    PCheckBox *m_checkBox = nullptr;
    PSettings &m_settings;

private:
    SkinWidgetHandle m_skinHandle;
};
