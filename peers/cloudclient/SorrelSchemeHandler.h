#pragma once

#include <QString>

// Makes the client the desktop's handler of its URL scheme, "zoasorrel": a desktop entry in the
// user's applications folder and the default in the user's mimeapps.list.
namespace sorrelschemehandler {

bool registerFor(const QString &program);

} // namespace sorrelschemehandler
