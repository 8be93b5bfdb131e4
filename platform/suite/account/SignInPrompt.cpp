/*
 * Runs the sign-in dialog and hands each pair the user confirms to the submit function, until one
 * is accepted or the user cancels. The checking flag blocks the OK button from a submission until
 * its verdict, which either closes the dialog or shows the reason and unlocks the button.
 */
#include "platform/suite/account/SignInPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace Ledgergate {

bool SignInPrompt::ask(const Submit &submit)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("accountSignIn"));
    dialog.setWindowTitle(QObject::tr("Sign in"));
    if (m_look)
        dialog.setPalette(m_look());
    auto *user = new QLineEdit(&dialog);
    user->setObjectName(QStringLiteral("userId"));
    auto *secret = new QLineEdit(&dialog);
    secret->setObjectName(QStringLiteral("password"));
    secret->setEchoMode(QLineEdit::Password);
    auto *failure = new QLabel(&dialog);
    failure->setObjectName(QStringLiteral("failure"));
    failure->setWordWrap(true);
    failure->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("Account"), user);
    layout->addRow(QObject::tr("Password"), secret);
    layout->addRow(failure);
    layout->addRow(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    bool checking = false;
    // One rule for the button, run after every change to its inputs. A user id of spaces counts as
    // empty; a password of spaces does not, as it is sent untrimmed.
    const auto updateOk = [&] {
        ok->setEnabled(!checking && !user->text().trimmed().isEmpty() && !secret->text().isEmpty());
    };
    QObject::connect(user, &QLineEdit::textChanged, &dialog, updateOk);
    QObject::connect(secret, &QLineEdit::textChanged, &dialog, updateOk);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The verdict may come after the dialog is gone (cancelled while the service was asked).
    QPointer<QDialog> open(&dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&, open] {
        checking = true;
        updateOk();
        failure->hide();
        submit(user->text().trimmed(), secret->text(), [&, open](const QString &refusal) {
            // Must come first: the names captured by reference are locals of ask() and no longer
            // exist once it has returned.
            if (!open)
                return;
            checking = false;
            if (refusal.isEmpty()) {
                dialog.accept();
                return;
            }
            failure->setText(refusal);
            failure->show();
            secret->selectAll();
            secret->setFocus();
            updateOk();
        });
    });
    // Both fields start empty without a textChanged signal, so OK would otherwise begin enabled.
    updateOk();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Ledgergate
