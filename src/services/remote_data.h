#pragma once

#include <string>

// One entry of the remote settings table: the live value and the default,
// both as text, and how the service's value is turned into text.
struct remoteData {
    enum class Type { String = 0, Number = 1, Bool = 2 };

    std::string key;
    std::string value;
    std::string defaultvalue;
    Type valueType = Type::String;
};
