/* The plug-in's exported entry points and the PluginInfo record, as the host sees them.
 *
 * C linkage and fixed-width fields only, so that any host honouring the service table
 * (plugin/host_services.h) can load the library by the three names below. In the 32-bit layout
 * the host uses, PluginInfo is 48 bytes: cbSize, moduleName, version, five text pointers of 4
 * bytes each and the 16-byte GUID. A 64-bit build keeps the same field order with 8-byte
 * pointers; cbSize then carries the larger size.
 */
#ifndef ZETA_PLUGIN_PLUGIN_ENTRY_H
#define ZETA_PLUGIN_PLUGIN_ENTRY_H

#include <stdint.h>

#include "plugin/host_services.h"

#if defined(_WIN32)
#define ZETA_PLUGIN_EXPORT __declspec(dllexport)
#else
#define ZETA_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PluginGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} PluginGuid;

typedef struct PluginInfo {
  int32_t cbSize;               /* sizeof(PluginInfo): 48 in the 32-bit layout */
  const char16_t* moduleName;   /* "plugZeta" */
  uint32_t version;             /* 16777217: bytes 01 00 00 01 in memory */
  const char16_t* title;        /* the plug-in's title for the host's list */
  const char16_t* makerName;    /* the maker */
  const char16_t* supportEmail; /* the maker's support address */
  const char16_t* ownerNotice;  /* the rights holder */
  const char16_t* webSite;      /* the maker's web address */
  PluginGuid pluginGuid;        /* identifies the plug-in to the host */
} PluginInfo;

/* The exported names and their types, for a host that resolves them. */
#define ZETA_ENTRY_GET_PLUGIN_INFO "GetPluginInfo"
#define ZETA_ENTRY_LOAD "Load"
#define ZETA_ENTRY_UNLOAD "Unload"

typedef const PluginInfo*(ZETA_HOST_CALL* GetPluginInfoFunction)(void);
typedef int32_t(ZETA_HOST_CALL* LoadFunction)(const HostServices* services);
typedef int32_t(ZETA_HOST_CALL* UnloadFunction)(void);

/* The record; valid before Load, never changes. */
ZETA_PLUGIN_EXPORT const PluginInfo* ZETA_HOST_CALL GetPluginInfo(void);
/* Keeps the table, chooses the language resources, subscribes to "System/ModulesLoaded".
 * Returns 0 in every case. */
ZETA_PLUGIN_EXPORT int32_t ZETA_HOST_CALL Load(const HostServices* services);
/* Ends the subscription and the command, deletes the database location, releases the satellite
 * library. Returns 0 in every case. */
ZETA_PLUGIN_EXPORT int32_t ZETA_HOST_CALL Unload(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#if defined(_WIN32) && !defined(_WIN64)
#ifdef __cplusplus
static_assert(sizeof(PluginGuid) == 16, "layout of PluginGuid");
static_assert(sizeof(PluginInfo) == 48, "32-bit layout of PluginInfo");
#endif
#endif

#endif /* ZETA_PLUGIN_PLUGIN_ENTRY_H */
