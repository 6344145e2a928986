// The Qt backend's tests run in one QApplication on the offscreen platform, so they need no
// display. The process starts under a Russian locale, as on a lab's desktop: Qt takes the process
// locale from the environment when the application is created, and numbers must stay C-locale.

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LANG", "ru_RU.UTF-8");
  qunsetenv("LC_ALL");
  qunsetenv("LC_NUMERIC");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
