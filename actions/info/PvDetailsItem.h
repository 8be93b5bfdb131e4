#pragma once

#include "foundation/helpers/PhotoAppInfo.h"
#include "skin/widgets/SkinWidget.h"

class AppListAccess;
class KSvgPushButton;
class PCommand;
class PvTileToolLabel;
class QLabel;

// One labelled row of the picture information window: the row name, a value that takes the
// rest of the width (elided in the middle, with the whole value in the label's tip when it does
// not fit) and, on some rows, a button that runs a picture command or an app-list entry. The
// row only forwards the button's click, so that its page can record it.
class PvDetailsItem : public SkinWidget
{
    Q_OBJECT

public:
    PvDetailsItem(const QString &name, QWidget *parent);
    // The button triggers the command; a null command leaves it bound to nothing.
    PvDetailsItem(const QString &name, PCommand *command, const QString &buttonText,
                  QWidget *parent);
    // The row gets a button only when the app list holds an entry of that name; the button
    // starts it through the controller.
    PvDetailsItem(const QString &name, const QString &appName, const AppListAccess &appList,
                  QObject *controller, const QString &buttonText, QWidget *parent);
    ~PvDetailsItem() override;

    // An empty text changes nothing.
    void setValue(const QString &text);
    // Empties the value and its tip, so that an emptied row never shows an earlier value.
    void clearValue();

    QLabel *keyLabel() const { return m_keyLabel; }
    PvTileToolLabel *valueLabel() const { return m_valueLabel; }
    // Null on rows without an action.
    KSvgPushButton *button() const { return m_button; }
    const PhotoAppInfo &appEntry() const { return m_appEntry; }

signals:
    void clicked();

protected:
    void applySkin() override;

private:
    void initView();
    void setUpButton();

    QLabel *m_keyLabel = nullptr;
    PvTileToolLabel *m_valueLabel = nullptr;
    KSvgPushButton *m_button = nullptr;
    QString m_name;
    PhotoAppInfo m_appEntry;
};
