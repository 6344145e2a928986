/*
 * Defines the constructor, which stores the control id, owner and string table.
 */
#include "platform/toolkit/grid_ctrl.h"

namespace zeta::ui {

CGridCtrl::CGridCtrl(std::int32_t controlId, NotificationSink& owner, const StringTable& strings)
    : id_(controlId), owner_(owner), strings_(strings) {}

}  // namespace zeta::ui
