// The rows of one conversion batch: grid row number -> heap array of that row's
// cell texts, in column order. The conversion visits the rows in the map's
// iteration order (its buckets in ascending order, a row's bucket being its number
// modulo the bucket count, 193 for the size hint 100), and frees the map with
// DomainConvert::FreeRowMap.
#pragma once

#include <wx/arrstr.h>
#include <wx/hashmap.h>

WX_DECLARE_HASH_MAP(int, wxArrayString*, wxIntegerHash, wxIntegerEqual, ConvertRowMap);

// The size hint every batch map is made with.
constexpr size_t kConvertRowMapSizeHint = 100;
