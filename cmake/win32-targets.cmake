# The Windows build's binaries as a laboratory PC gets them (docs/windows-build.md).
#
# plugZeta.dll and its English satellite plugZetaENU.dll: named without the "lib" prefix that
# MinGW would add, the three entry points exported undecorated, and the C and C++ runtimes and
# winpthread linked in, so that the DLLs need nothing beside them but Windows itself. This takes
# effect as soon as the targets exist.
foreach(dll plugZeta plugZetaENU)
  if(TARGET ${dll})
    # A DLL is a runtime output on Windows; it goes beside the stylesheets the plug-in's build
    # puts into ZETA_PLUGIN_OUTPUT_DIR.
    set_target_properties(${dll} PROPERTIES PREFIX "" IMPORT_PREFIX "" SUFFIX ".dll"
                          RUNTIME_OUTPUT_DIRECTORY ${ZETA_PLUGIN_OUTPUT_DIR})
    target_link_options(${dll} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--kill-at)
  endif()
endforeach()
# The report's stylesheets lie beside the plug-in already: src/plugin/CMakeLists.txt puts them
# into the plug-in's output folder (a POST_BUILD command on plugZeta cannot be added from here,
# outside the folder that creates the target).

# Every Windows binary is checked with objdump: a PE32 i386 image that imports system DLLs only
# (no libstdc++-6.dll, libgcc_s_dw2-1.dll, libwinpthread-1.dll or other MinGW runtime); the DLL
# must also export GetPluginInfo, Load and Unload under exactly these names.
find_program(ZETA_MINGW_OBJDUMP ${ZETA_MINGW_HOST}-objdump)
if(ZETA_MINGW_OBJDUMP AND ZETA_BUILD_TESTS)
  set(checked_binaries zeta-chrom zeta-refdb zeta-case test_platform)
  foreach(binary ${checked_binaries})
    if(TARGET ${binary})
      add_test(NAME win32.pe.${binary}
               COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${ZETA_MINGW_OBJDUMP}
                       -DBINARY=$<TARGET_FILE:${binary}> -P ${CMAKE_CURRENT_LIST_DIR}/check-pe.cmake)
    endif()
  endforeach()
  if(TARGET plugZeta)
    add_test(NAME win32.pe.plugZeta
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${ZETA_MINGW_OBJDUMP} -DBINARY=$<TARGET_FILE:plugZeta>
                     "-DEXPORTS=GetPluginInfo;Load;Unload" -P ${CMAKE_CURRENT_LIST_DIR}/check-pe.cmake)
  endif()
  if(TARGET plugZetaENU)
    add_test(NAME win32.pe.plugZetaENU
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${ZETA_MINGW_OBJDUMP}
                     -DBINARY=$<TARGET_FILE:plugZetaENU> -P ${CMAKE_CURRENT_LIST_DIR}/check-pe.cmake)
  endif()
endif()

# The tests run with the user locale Russian (the test preset sets LC_ALL=ru_RU.UTF-8 for Wine),
# where the ANSI code page is 1251. The Cyrillic path tests run once more under a Latin code page
# (1252), where only paths that reach the system as UTF-16 still name the right files.
if(TARGET test_platform)
  add_test(NAME win32.platform.CyrillicPathsUnderALatinCodePage
           COMMAND test_platform --gtest_filter=CyrillicPaths.*)
  set_tests_properties(win32.platform.CyrillicPathsUnderALatinCodePage
                       PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
endif()

# All calculation cases in one run of zeta-case.exe, as a person would check them by hand
# (wine zeta-case.exe tests/cases/*.json): every case passes with the Linux build's numbers.
if(TARGET zeta-case)
  file(GLOB case_files ${PROJECT_SOURCE_DIR}/tests/cases/*.json)
  add_test(NAME win32.cases.AllInOneRun COMMAND zeta-case ${case_files})
  set_tests_properties(win32.cases.AllInOneRun PROPERTIES PASS_REGULAR_EXPRESSION " 0 failed")
endif()
