#pragma once

#include "actions/dialogs/PvBaseTipsWidget.h"

class PSettings;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// Asks for a short name (at most 15 characters) in one text field; OK closes only when the
// field holds more than white space, else "the name can't empty" shows under the field. The
// name comes back as typed.
class PvLineEditTipsWidget : public PvBaseTipsWidget
{
    Q_OBJECT

public:
    PvLineEditTipsWidget(QWidget *parent, PSettings &settings);

    void setText(const QString &text);
    QString text() const;
    bool checkInput(bool showError) override;
    void updateSkin() override;

private:
    void buildTitleRow(QVBoxLayout *main);
    void buildErrorRow(QVBoxLayout *main);
    void buildButtonRow(QVBoxLayout *main);

    QLineEdit *m_lineEdit = nullptr;
    QLabel *m_warningIcon = nullptr;
    QLabel *m_errorLabel = nullptr;
    PSettings &m_settings;
};
