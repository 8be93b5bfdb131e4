/*
 * Answers the print prompts with Qt's modal dialogs, so each call returns only after the user has
 * closed the dialog.
 */
#include "app/frame/QtPrintPrompts.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

bool QtPrintPrompts::choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrintPrompts::showError(const QString &text, const QString &caption)
{
    QMessageBox::critical(nullptr, caption, text);
}
