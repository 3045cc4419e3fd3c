#pragma once

#include <QString>

// Pages of the maker's web site, after its address. %1..%4 take the
// program's version numbers.
namespace UpdateLinks {
constexpr const char *CheckPath = "update_check.php?software=artnetkelvane";
constexpr const char *ViewPath = "update_view.php?software=artnetkelvane&currentversion=%1.%2.%3.%4";
constexpr const char *HelpPath = "help.php?software=artnetkelvane&currentversion=%1.%2.%3.%4";
}
