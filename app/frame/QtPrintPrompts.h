#pragma once

#include "app/frame/PrintPrompts.h"

// Qt's print dialog and an error message box.
class QtPrintPrompts : public PrintPrompts
{
public:
    bool choosePrinter(QPrinter &printer, QWidget *parent) override;
    void showError(const QString &text, const QString &caption) override;
};
