#pragma once
// The text of a system error as the user reads it: in Dutch and in lower case, like the other
// status texts ("opslaan mislukt: is een map (…)"). Every place that shows why the system
// refused something takes its text from here.

#include <string>
#include <system_error>

namespace morvandel {

// The Dutch text of an errno value: "is een map" (EISDIR), "geen toegang" (EACCES),
// "bestand of map bestaat niet" (ENOENT), "schijf vol" (ENOSPC), ... The common errors of
// files, folders, processes and memory have one; any other number gives the system's own
// text (strerror's).
std::string system_error_text(int errnum);

// The same for an error code of the system or generic category (what std::filesystem
// reports); an error of another category gives its own message.
std::string system_error_text(const std::error_code& error);

}  // namespace morvandel
