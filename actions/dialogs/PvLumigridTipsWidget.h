#pragma once

#include "actions/dialogs/PvBaseTipsWidget.h"

class PCheckBox;
class PRadioButton;
class PSettings;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TipsDialogEvents;

// The confirmation and completion dialog. The tip type fixes its height, its content row (a
// message, a second line or the cloud-delete choice), its button texts and its check box, whose
// state goes straight into the settings when toggled, whatever button then closes the dialog.
//   1 delete to the trash, 2 delete, 3 delete album, 4 move pictures, 5 delete cloud pictures,
//   6 two lines, 8 upload finished, 9 added to album; other values a plain message.
class PvLumigridTipsWidget : public PvBaseTipsWidget
{
    Q_OBJECT

public:
    PvLumigridTipsWidget(QWidget *parent, int tipType, PSettings &settings,
                         TipsDialogEvents &events);

    // Types 3 and 5 have no message: nothing happens. count is the number of files of type 1.
    void setContent(const QString &text, int count);
    void updateSkin() override;

private slots:
    void onCheckBoxToggled(bool checked);
    void onRadioBtnClicked(QAbstractButton *button);

private:
    void buildTitleRow(QVBoxLayout *main);
    void buildContent(QVBoxLayout *main);
    void buildRadioRow();
    void buildButtonRow(QVBoxLayout *main);
    void buildCheckBox(QHBoxLayout *row);
    bool hasCheckBox() const;
    bool checkBoxStartsChecked() const;
    QString checkBoxText() const;
    void setTypeOneContent(const QString &name, int count);
    QLabel *addWrappedLine(const QString &text, int width);
    void selectRadio(bool cloudAndLocal);

    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_contentLabel = nullptr;
    QLabel *m_secondLabel = nullptr;
    PCheckBox *m_checkBox = nullptr;
    PRadioButton *m_firstRadio = nullptr;
    PRadioButton *m_secondRadio = nullptr;
    int m_tipType;
    PSettings &m_settings;
    TipsDialogEvents &m_events;
    QList<QLabel *> m_extraLabels;
};
