// The message catalogue's tables.
#pragma once

// The message catalogue: texts indexed by code 1 to 24 (code 18 unused, the
// entry 0 empty), one table per language.
inline constexpr int MESSAGE_COUNT = 24;

extern const char* const english_messages[MESSAGE_COUNT + 1];
extern const char* const spanish_messages[MESSAGE_COUNT + 1];
extern const char* const catalan_messages[MESSAGE_COUNT + 1];
extern const char* const french_messages[MESSAGE_COUNT + 1];
