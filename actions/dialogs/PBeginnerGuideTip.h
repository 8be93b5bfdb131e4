#pragma once

#include "actions/dialogs/PvBaseTipsWidget.h"

#include <QMetaObject>
#include <QPointer>
#include <QVector>
#include <memory>

class ShellAccess;

// The album view's first-run guide: a card beside one of two places of the source pane in turn
// that makes the place flash and says what it is for. Finish (step 2) ends it with 1; Skip, a
// press anywhere outside the card or a scroll bar of the main window moving end it with 2; both
// record for good that the guide was shown. Either target hiding ends it with 0 and records
// nothing, so it comes again. It never swallows an event it watches: the press that ends it
// still reaches the widget pressed.
class PBeginnerGuideTip : public PvBaseTipsWidget
{
    Q_OBJECT

public:
    PBeginnerGuideTip(const ShellAccess &shell, QPointer<QWidget> firstTarget,
                      QPointer<QWidget> secondTarget, QWidget *parent);
    ~PBeginnerGuideTip() override;

    bool isFirstStep() const;
    QLabel *schematicLabel() const;
    QLabel *descriptionLabel() const;
    OpacityPushButton *leftButton() const;
    OpacityPushButton *rightButton() const;

protected slots:
    void onLeftBtnClicked();
    void onRightBtnClicked();
    void onOutScrollBarValueChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void updateSkin() override;

private:
    struct Private;

    void buildWidgets();
    void applyStep();
    void updatePicture();
    void placeBesideTarget();
    QWidget *mainWindow() const;
    QWidget *currentTarget() const;
    void installWatchers();
    void removeWatchers();
    void finish(int result);
    bool isOutsidePress(const QEvent *event) const;

    std::unique_ptr<Private> d;
};
