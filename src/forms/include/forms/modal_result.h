#pragma once

namespace forms {

// Results with which a modal dialog ends. Any ending other than OK counts as a cancel.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

}  // namespace forms
