#pragma once

#include <QString>

// What lies behind a socket that could not be made for want of resources,
// in words a user can act on: the limit of open files, when that is what
// was reached. Empty when it cannot tell.
QString socketResourceErrorText();
