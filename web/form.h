// The two small formats a browser sends besides HTTP itself: a form's
// fields (application/x-www-form-urlencoded) and the Cookie header.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The fields of a form; a field given twice keeps its first value, a
// malformed escape is taken literally.
std::map<std::string, std::string> ParseForm(std::string_view body);

// The value of the named cookie, empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);
