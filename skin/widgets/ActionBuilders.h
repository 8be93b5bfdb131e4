#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QVariantMap>

class PAction;
class PCommand;
class QWidget;
class QWidgetAction;
struct PhotoAppInfo;

// One-call builders for menu entries. Each makes the action a child of the parent, sets it up and
// adds it to the parent; the action carries the "controlName" property for automation.

// A click reaches the command as onTriggered(bool), the shortcut as onShortcut; the action
// follows the command's enabled and visible state. A null command gives a free, enabled action.
PAction *createCommandAction(QWidget *parent, const QString &text, PCommand *command,
                             const QKeySequence &shortcut = QKeySequence());
PAction *createIconCommandAction(QWidget *parent, const QIcon &icon, const QString &text,
                                 PCommand *command, const QKeySequence &shortcut = QKeySequence());
// Named after the command and carrying the data map, but not tied to the command: the menu that
// builds it decides what a trigger does.
PAction *createVariantCommandAction(QWidget *parent, const QString &text, PCommand *command,
                                    const QVariantMap &data,
                                    const QKeySequence &shortcut = QKeySequence());
PAction *createIconVariantCommandAction(QWidget *parent, const QIcon &icon, const QString &text,
                                        PCommand *command, const QVariantMap &data,
                                        const QKeySequence &shortcut = QKeySequence());
// Launches the app entry through the controller (an ActionController) when triggered; enabled
// only while the controller has a picture loaded, and following its imageLoaded(bool) signal
// when it has one.
PAction *createImageAction(QWidget *parent, const QIcon &icon, const QString &text,
                           const PhotoAppInfo &app, QObject *controller,
                           const QKeySequence &shortcut = QKeySequence());
QWidgetAction *createWidgetAction(QWidget *parent, QWidget *widget);

// Ties the action to the command (nothing for a null command): clicks and shortcuts go to the
// command, the command's enabled and visible state to the action.
void bindActionToCommand(PAction *action, PCommand *command);
