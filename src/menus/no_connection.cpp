/*
 * Shows a panel, waits kNoticeSeconds, then hides it again.
 */
#include "menus/no_connection.h"

namespace menus {

engine::Routine showNoConnectionNotice(engine::Ref<engine::GameObject> notice) {
    notice.show();
    co_await engine::wait(kNoticeSeconds);
    notice.hide();
}

}  // namespace menus
