#pragma once

#include "skin/application/SkinWidgetHandle.h"
#include "skin/widgets/PvBaseDialog.h"

#include <QFont>

class OpacityPushButton;
class QLabel;
class QMargins;
class QVBoxLayout;

// The base of the small modal message dialogs: a white card with rounded corners and a soft
// shadow ring on a translucent frameless dialog. exec() answers 0 for the close button (and
// Escape), 1 for OK and 2 for cancel; with validateOnOk, OK closes only when checkInput agrees.
// Subclasses build the title label and the buttons.
class PvBaseTipsWidget : public PvBaseDialog
{
    Q_OBJECT

public:
    PvBaseTipsWidget(QWidget *parent, bool validateOnOk);
    ~PvBaseTipsWidget() override;

    void setTitle(const QString &text);
    // An empty text leaves its button as it is.
    void setButtonTexts(const QString &okText, const QString &cancelText);
    int shadowWidth() const;

public slots:
    void onCloseClicked();
    void onOkClicked();
    void onCancelClicked();

protected:
    virtual void updateSkin() = 0;
    virtual bool checkInput(bool showError);

    // The font of the dialogs' texts, sized in pixels at the screen's scale.
    static QFont pixelFont(const QFont &base, int pixels);
    // The row every tips dialog starts with: the title label and the close button.
    void addTitleRow(QVBoxLayout *main, const QMargins &margins, const QString &title,
                     const QString &closeSpyName);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QLabel *m_titleLabel = nullptr;
    OpacityPushButton *m_okButton = nullptr;
    OpacityPushButton *m_cancelButton = nullptr;

private:
    void paintShadowRings(QPainter &painter, int radius);
    void placeOverParent();

    SkinWidgetHandle m_skinHandle;
    bool m_validateOnOk;
};
