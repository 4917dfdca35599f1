#pragma once
// Settings of zoneforge that the command line does not give: environment variables, each with
// a default. An unset or empty variable takes the default.

#include <string>

// tablesFolder is the folder holding Docs.csv and Writers.csv for -meta: ZONEFORGE_TABLES,
// default "tables" (relative to the working folder). The value is used as bytes, unconverted.
std::string tablesFolder();

// labMarker is the text that identifies the producing laboratory's comment line in a page file
// given to -meta; that line is replaced by the system's own comments. ZONEFORGE_LAB_MARKER,
// default "Produced by the page imaging laboratory".
std::u16string labMarker();

// nsMarker is the text that identifies the root element of a page file given to -meta (the
// namespace URI standing in it); that line is replaced by <YVEN version="1.0">.
// ZONEFORGE_NS_MARKER, default the same URI as xmlnsUri's default, so that the pages -textline
// generates are recognised.
std::u16string nsMarker();

// xmlnsUri is the namespace URI that -textline writes as `xmlns` on the root element.
// ZONEFORGE_XMLNS, default "http://zoneforge.invalid/yven/1.0".
std::u16string xmlnsUri();

// documentTime is the time stamp written into exported documents, ISO 8601 in UTC
// ("2026-12-15T14:35:00Z"): the time given in seconds by SOURCE_DATE_EPOCH (the usual variable
// for reproducible output), else the current time. A value that is not a whole number of
// seconds from 0 on counts as unset.
std::string documentTime();

// alignThreshold is the alignment score below which -pawcc and -segwordcc name a zone on
// standard error for review first, and below which -render draws a cut as doubtful:
// ZONEFORGE_ALIGN_THRESHOLD, default 0.4. A value that is not wholly a decimal number from 0 to
// 1 takes the default.
double alignThreshold();
