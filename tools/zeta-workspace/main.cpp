// zeta-workspace DIR: writes the demo workspace (a host database, its chromatogram files and the
// host's profile) into DIR and lists what it wrote. A folder that already holds a workspace is
// left alone. Exit status: 0 written, 1 failure (the reason on stderr), 2 wrong usage.

#include <cstdio>
#include <exception>

#include "demo_workspace.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zeta-workspace DIR\n");
    return 2;
  }
  try {
    const zeta::workspace::DemoWorkspace workspace = zeta::workspace::WriteDemoWorkspace(argv[1]);
    std::printf("host database: %s\n", workspace.databasePath.string().c_str());
    std::printf("profile: %s\n", workspace.profilePath.string().c_str());
    for (const zeta::workspace::DemoAssay& assay : workspace.assays) {
      std::printf("assay %d\t%-15s %s%s%s\t%s\n", assay.id, assay.set.c_str(),
                  assay.calibration ? "calibration" : "analysis", assay.hidden ? ", hidden" : "",
                  assay.damagedFile ? ", damaged file" : "", assay.fileName.c_str());
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta-workspace: %s\n", error.what());
    return 1;
  }
}
