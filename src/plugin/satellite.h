/* The satellite language library's one export: a C function that returns its tables, the
 * program's strings and dialog templates with the texts in one language, under the same ids as
 * the built-in Russian ones. Plain C records, so that nothing but fixed-width fields and
 * NUL-terminated UTF-8 texts cross the library boundary.
 */
#ifndef ZETA_PLUGIN_SATELLITE_H
#define ZETA_PLUGIN_SATELLITE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SatelliteString {
  int32_t id;
  const char* text; /* UTF-8 */
} SatelliteString;

typedef struct SatelliteControl {
  int32_t id;
  int32_t kind; /* zeta::toolkit::ControlKind */
  const char* text;
  int32_t x, y, width, height; /* dialog units */
  uint32_t style;              /* zeta::toolkit::ControlStyle flags */
} SatelliteControl;

typedef struct SatelliteDialog {
  int32_t id;
  const char* caption;
  int32_t width, height; /* dialog units */
  int32_t child;         /* non-zero: a page placed inside another window */
  const SatelliteControl* controls;
  int32_t controlCount;
} SatelliteDialog;

typedef struct SatelliteTables {
  int32_t cbSize;                 /* sizeof(SatelliteTables) */
  const SatelliteString* strings; /* ascending ids */
  int32_t stringCount;
  const SatelliteDialog* dialogs;
  int32_t dialogCount;
} SatelliteTables;

#define ZETA_SATELLITE_ENTRY "GetSatelliteTables"
typedef const SatelliteTables* (*GetSatelliteTablesFunction)(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZETA_PLUGIN_SATELLITE_H */
