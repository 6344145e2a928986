#pragma once
// A fresh temporary folder for one test, removed with everything in it when the test ends.

#include "platform/temp_dir.h"

namespace zeta::test {

using TempDir = zeta::TempDir;

}  // namespace zeta::test
