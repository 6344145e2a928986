/* The host's service table, as the host hands it to the plug-in's Load entry point.
 *
 * C linkage, fixed-width integer fields. Service, event and command names are ASCII; every text
 * passed to or returned by a service is NUL-terminated UTF-16 (char16_t).
 *
 * Layout. The real host loads the plug-in as a 32-bit library: there every pointer, handle and
 * pointer-sized integer is 4 bytes, so each record below is a sequence of 32-bit little-endian
 * words (MenuItemRequest 16 bytes, AssayIdRequest 8, StringBufferRequest 8; the table itself 9
 * words). In a 64-bit build (the standalone Linux host) pointers, handles and the pointer-sized
 * wparam/lparam/result widen to 8 bytes and the records are padded accordingly; their cbSize
 * fields then carry the 64-bit size. Both sides of one process are always built alike.
 *
 * Services used by the plug-in (wparam, lparam -> result):
 *   "System/GetLanguage"     0, 0 -> language id in the low 16 bits
 *   "MainMenu/CreateNewMenu" 0, MenuItemRequest* -> nothing relied on
 *   "DB/GetConnectionUri"    0, 0 -> const char16_t* URI of the host database (copy it at once)
 *   "Cfg/DataPath"           260, zeroed char16_t buffer of 260 -> the data path written into it
 *   "Main/OpenAssayFile"     0, const char16_t* chromatogram file path -> nothing relied on
 *   "Main/OpenAssayIdDlgEx"  AssayIdRequest*, owner window -> number of chosen assays (ids
 *                            written); 0 or more than the capacity means nothing was chosen
 *   "Profile/GetInt"         const char16_t* key, int32_t* out -> non-zero: found and written
 *   "Profile/GetDouble"      const char16_t* key, double* out -> non-zero: found and written
 *   "Profile/GetString"      const char16_t* key, StringBufferRequest* -> non-zero: found, written
 *   "Profile/SetInt"         const char16_t* key, the int32_t value itself -> non-zero: stored
 *   "Profile/SetDouble"      const char16_t* key, const double* value -> non-zero: stored
 *                            (a double does not fit a 32-bit lparam, so it travels by pointer)
 *   "Profile/SetString"      const char16_t* key, const char16_t* text -> ignored
 * Event "System/ModulesLoaded": the handler takes nothing and returns 0.
 * Command "plugEta/MenuCommand": the handler gets the host window handle and returns 0.
 */
#ifndef ZETA_PLUGIN_HOST_SERVICES_H
#define ZETA_PLUGIN_HOST_SERVICES_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define ZETA_HOST_CALL __cdecl
#else
#define ZETA_HOST_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* HostHandle; /* event subscription or command registration; 0 = none */
typedef void* HostWindow; /* a window of the host */

typedef int32_t(ZETA_HOST_CALL* HostEventHandler)(void);
typedef int32_t(ZETA_HOST_CALL* HostCommandHandler)(HostWindow parent);

typedef struct HostServices {
  void* reserved1; /* three entries the plug-in never touches */
  void* reserved2;
  void* reserved3;
  HostHandle(ZETA_HOST_CALL* Subscribe)(const char* event, HostEventHandler handler);
  int32_t(ZETA_HOST_CALL* Unsubscribe)(HostHandle subscription);
  HostHandle(ZETA_HOST_CALL* RegisterCommand)(const char* name, HostCommandHandler handler);
  int32_t(ZETA_HOST_CALL* UnregisterCommand)(HostHandle command);
  intptr_t(ZETA_HOST_CALL* CallService)(const char* name, uintptr_t wparam, intptr_t lparam);
  int32_t(ZETA_HOST_CALL* HasService)(const char* name); /* non-zero when offered */
} HostServices;

typedef struct MenuItemRequest {
  int32_t cbSize;           /* sizeof(MenuItemRequest): 16 in the 32-bit layout */
  const char16_t* menuPath; /* slash-separated, e.g. the plug-in's "Data/Calculations/..." */
  int32_t reserved;         /* 0 */
  const char* commandName;  /* the registered command the item runs */
} MenuItemRequest;

typedef struct AssayIdRequest {
  int32_t* ids;     /* buffer of assay ids the host fills */
  int32_t capacity; /* number of ids the buffer holds: 256 */
} AssayIdRequest;

typedef struct StringBufferRequest {
  char16_t* buffer; /* receives a NUL-terminated text */
  int32_t capacity; /* in characters, NUL included: 128 */
} StringBufferRequest;

#define ZETA_EVENT_MODULES_LOADED "System/ModulesLoaded"
#define ZETA_COMMAND_MENU "plugEta/MenuCommand"
#define ZETA_SERVICE_GET_LANGUAGE "System/GetLanguage"
#define ZETA_SERVICE_CREATE_MENU "MainMenu/CreateNewMenu"
#define ZETA_SERVICE_CONNECTION_URI "DB/GetConnectionUri"
#define ZETA_SERVICE_DATA_PATH "Cfg/DataPath"
#define ZETA_SERVICE_OPEN_ASSAY_FILE "Main/OpenAssayFile"
#define ZETA_SERVICE_CHOOSE_ASSAYS "Main/OpenAssayIdDlgEx"
#define ZETA_SERVICE_PROFILE_GET_INT "Profile/GetInt"
#define ZETA_SERVICE_PROFILE_GET_DOUBLE "Profile/GetDouble"
#define ZETA_SERVICE_PROFILE_GET_STRING "Profile/GetString"
#define ZETA_SERVICE_PROFILE_SET_INT "Profile/SetInt"
#define ZETA_SERVICE_PROFILE_SET_DOUBLE "Profile/SetDouble"
#define ZETA_SERVICE_PROFILE_SET_STRING "Profile/SetString"

#define ZETA_DATA_PATH_CAPACITY 260
#define ZETA_ASSAY_ID_CAPACITY 256
#define ZETA_PROFILE_STRING_CAPACITY 128

#ifdef __cplusplus
} /* extern "C" */
#endif

#if defined(_WIN32) && !defined(_WIN64)
#ifdef __cplusplus
static_assert(sizeof(MenuItemRequest) == 16, "32-bit layout of MenuItemRequest");
static_assert(sizeof(AssayIdRequest) == 8, "32-bit layout of AssayIdRequest");
static_assert(sizeof(StringBufferRequest) == 8, "32-bit layout of StringBufferRequest");
static_assert(sizeof(HostServices) == 36, "32-bit layout of HostServices");
#endif
#endif

#endif /* ZETA_PLUGIN_HOST_SERVICES_H */
