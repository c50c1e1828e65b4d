/*
 * Keeps one process-wide list of text lines, which setKeyList() replaces whole and keyList()
 * returns by reference.
 */
#include "menus/key_list.h"

namespace menus {

namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void setKeyList(std::vector<std::string> list) {
    lines() = std::move(list);
}

const std::vector<std::string>& keyList() {
    return lines();
}

}  // namespace menus
