// Where the score server is, and the name asked for at start. VX_SCORES_URL gives the address; without it,
// the first line of scores-server.txt in the program's folder does; with neither the client does nothing.
// VX_SCORES_NAME=NAME turns online scores on at start as NAME (whoever sets it has agreed to it).
#pragma once
#include <string>

// The server's address from `variable` (VX_SCORES_URL's value; null when unset) or from `fileText` (the
// contents of scores-server.txt; null when there is none): the variable wins. "" when neither gives an
// http:// or https:// address. `source` says where it came from, for the log.
std::string online_ChooseServer(const std::string* variable, const std::string* fileText, std::string& source);
// An address as the client uses it: blanks around it and a trailing "/" dropped; "" unless it is
// http:// or https:// followed by a host.
std::string online_CleanServerAddress(const std::string& text);
// Reads VX_SCORES_URL and scores-server.txt in `programFolder` (the program's own folder when empty).
std::string online_ServerFromEnvironment(const std::string& programFolder);
// VX_SCORES_NAME's value; false when it is unset or empty.
bool online_NameFromEnvironment(std::string& name);
