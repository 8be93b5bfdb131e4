#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The dialogs of printing: the print dialog and the error boxes. The application shows Qt's;
// tests answer in place of the user.
class PrintPrompts
{
public:
    virtual ~PrintPrompts() = default;

    // True when the user accepted the dialog over the printer.
    virtual bool choosePrinter(QPrinter &printer, QWidget *parent) = 0;
    virtual void showError(const QString &text, const QString &caption) = 0;
};
