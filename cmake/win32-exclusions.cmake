# What the 32-bit Windows build (preset win32) leaves out, in one place, each with its reason.
# Everything not named here is built for Windows and its tests run under Wine.

# Test sources that drive Linux itself and are not compiled for Windows, as <subsystem>/<file>.
set(ZETA_WIN32_EXCLUDED_TEST_SOURCES
  # Runs zeta-refdb as a child process through fork/exec/waitpid.
  database/refdb_tool_test.cpp
  # Runs zeta-chrom as a child process through fork/exec/waitpid.
  input/zeta_chrom_test.cpp
  # Renders the report with headless Chromium, started through posix_spawn; Chromium is a
  # Linux program here.
  report/chromium_render_test.cpp)

# Test folders (tests/<name>) and tools (tools/<name>) not built for Windows.
set(ZETA_WIN32_EXCLUDED_TEST_DIRS
  # The Qt 6 backend: Debian has no Qt for MinGW (without Qt these are skipped anyway).
  toolkit_qt
  # tests/report/report_test_support.h pins the time zone with setenv("TZ"), which the C runtime
  # of Windows lacks (and Windows takes the zone from its settings, not from TZ).
  report)
set(ZETA_WIN32_EXCLUDED_TOOLS
  # The Qt desktop gallery (Qt 6 backend).
  zeta-gallery
  # libFuzzer targets: Clang and the sanitizers on Linux.
  chromatogram-fuzzer)

# host/profile_store.cpp still saves the profile through POSIX calls (open, fsync, and rename on
# std::filesystem::path::c_str(), which is wchar_t on Windows). Until it writes through the
# platform layer, the host library and everything that links it stay out of the Windows build.
# Set to ON once it does.
option(ZETA_WIN32_HOST "Build the host library and what links it for Windows" OFF)
if(NOT ZETA_WIN32_HOST)
  list(APPEND ZETA_WIN32_EXCLUDED_TEST_DIRS ui report plugin input host tools)
  list(APPEND ZETA_WIN32_EXCLUDED_TOOLS zeta-case zeta-workspace)
endif()

# Single tests (CTest names) that cannot pass under Wine; ctest skips them (CTestCustom.cmake).
set(ZETA_WIN32_EXCLUDED_TESTS
  # A file name of bytes that are not UTF-8 (a legacy encoding) exists only on Linux: Windows
  # file names are UTF-16.
  database.OpenDatabaseTest.ANameThatIsNotUtf8OpensTheFileOfThoseBytes
  # The database is created under its Cyrillic name, but the test looks for it with
  # std::filesystem::exists(std::string), which on Windows reads the text in the ANSI code page
  # instead of UTF-8. The platform's CyrillicPaths tests cover the same on both systems.
  database.OpenDatabaseTest.CreatesAUtf16LittleEndianFileWithForeignKeysOn
  # Replaces the profile while a reader still has it open: POSIX allows the rename, Windows
  # refuses to replace a file another handle holds open without FILE_SHARE_DELETE.
  host.ProfileStore.AWriteReplacesTheFileInsteadOfRewritingIt
  # Find the demo's chromatogram files by "/<name>.chr", but on Windows the demo generator writes
  # their paths with backslashes, as the host does.
  input.DemoTest.CleanSetsGiveTheirCompositionBackWithTheReferenceCoefficients
  input.DemoTest.TheFaultsAreWhereTheyShouldBe)

set(ignore "# Written by cmake/win32-exclusions.cmake: the tests the Windows build does not run.\n")
string(APPEND ignore "set(CTEST_CUSTOM_TESTS_IGNORE\n")
foreach(test ${ZETA_WIN32_EXCLUDED_TESTS})
  string(APPEND ignore "  \"${test}\"\n")
endforeach()
string(APPEND ignore ")\n")
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake "${ignore}")
