// The few catalog texts CORDEX needs, in English, for when KWIL.DLL cannot
// give them.
#pragma once

const int kCaptionId = 4051;      // "VISUAL ORVA"
const int kReasonBase = 1412;     // reason of file error n: 1412 + n; 1412 "Unknown"
const int kLastReasonCode = 88;   // highest code with a reason entry

// The English text of a catalog id, or null.
const char* FallbackText(int id);
