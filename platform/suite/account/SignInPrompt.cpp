#include "platform/suite/account/SignInPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Ledgergate {

bool SignInPrompt::ask(QString *userId, QString *password)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("accountSignIn"));
    dialog.setWindowTitle(QObject::tr("Sign in"));
    auto *user = new QLineEdit(&dialog);
    user->setObjectName(QStringLiteral("userId"));
    auto *secret = new QLineEdit(&dialog);
    secret->setObjectName(QStringLiteral("password"));
    secret->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QObject::tr("Account"), user);
    layout->addRow(QObject::tr("Password"), secret);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto updateOk = [&] {
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(!user->text().trimmed().isEmpty() && !secret->text().isEmpty());
    };
    QObject::connect(user, &QLineEdit::textChanged, &dialog, updateOk);
    QObject::connect(secret, &QLineEdit::textChanged, &dialog, updateOk);
    updateOk();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *userId = user->text().trimmed();
    *password = secret->text();
    return true;
}

} // namespace Ledgergate
