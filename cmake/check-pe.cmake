# cmake -DOBJDUMP=<objdump> -DBINARY=<file> [-DEXPORTS=a;b;c] -P check-pe.cmake
# Fails unless BINARY is a PE32 image for i386 that imports only DLLs every Windows has, and, when
# EXPORTS is given, exports each of those names undecorated.
cmake_minimum_required(VERSION 3.25)
# objdump's texts are translated: read them in the C locale.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${OBJDUMP} -p ${BINARY}
                OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${BINARY} failed")
endif()
if(NOT dump MATCHES "file format pei-i386")
  message(FATAL_ERROR "${BINARY} is not a PE32 i386 image")
endif()

# The DLLs of Windows itself (and of its C runtime); anything else would have to be shipped.
set(system_dlls kernel32 user32 gdi32 shell32 advapi32 ole32 oleaut32 comctl32 comdlg32 ws2_32
                msvcrt version shlwapi uxtheme winmm)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
set(foreign)
foreach(line ${imports})
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
    list(APPEND foreign ${dll})
  endif()
  message(STATUS "imports ${dll}")
endforeach()
if(foreign)
  message(FATAL_ERROR "${BINARY} imports DLLs that are not part of Windows: ${foreign}")
endif()

if(EXPORTS)
  # IMAGE_FILE_DLL (0x2000) among the image's characteristics.
  string(REGEX MATCH "Characteristics (0x[0-9a-fA-F]+)" characteristics "${dump}")
  math(EXPR isDll "${CMAKE_MATCH_1} & 0x2000")
  if(NOT isDll)
    message(FATAL_ERROR "${BINARY} is not a DLL")
  endif()
  foreach(name ${EXPORTS})
    # objdump lists an export as "[ordinal] name"; a decorated one would read "name@4".
    if(NOT dump MATCHES "\\] ${name}\r?\n")
      message(FATAL_ERROR "${BINARY} does not export ${name} undecorated")
    endif()
    message(STATUS "exports ${name}")
  endforeach()
endif()
message(STATUS "${BINARY}: PE32 i386, system DLLs only")
