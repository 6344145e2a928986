#pragma once
// What a method shows beyond the message log while it runs: a modal message box, and the result
// pages that it fills itself as it goes. The calculation run implements this over the window
// toolkit and its pages, so the methods stay free of window headers.

#include <string>

#include "calc/workspace.h"

namespace zeta {

class MethodView {
 public:
  virtual ~MethodView() = default;

  // A modal message box with an exclamation icon and an OK button.
  virtual void ShowExclamation(const std::string& text, const std::string& caption) = 0;
  // Empties the calibration page, sets up its columns for the method and shows one row per
  // calibration table row that a chromatogram yielded.
  virtual void FillCalibTab(const Workspace& workspace) = 0;
  // Sets up the concentration page for GOST R 54484 and shows its rows.
  virtual void FillConc54484(const Workspace& workspace) = 0;
};

}  // namespace zeta
