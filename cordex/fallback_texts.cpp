/*
 * Answers a catalog id with a built-in English text by searching a small constant table, which
 * takes neither a loaded KWIL.DLL nor heap memory. The rows mix two message templates, the caption
 * and the file-error reasons, whose ids are 1412 plus the error code.
 */
#include "fallback_texts.h"

namespace {
struct Entry {
    int id;
    const char* text;
};

// Rows follow no overall id order, and the reasons have gaps: code 2 gives 1414, "File not found",
// but code 14 gives 1426, which has no row. The templates take the file name first, then the
// reason; ShowOpenFileError refuses one without exactly two %s.
const Entry kEntries[] = {
    {605, "CANNOT OPEN %s FOR WRITING REASON: %s"},
    {606, "CANNOT OPEN %s FOR READING REASON: %s"},
    {4051, "VISUAL ORVA"},
    {1412, "Unknown"}, {1413, "Invalid function"}, {1414, "File not found"}, {1415, "Path not found"},
    {1416, "Too many open files"}, {1417, "Access denied"}, {1418, "Invalid handle"},
    {1419, "Arena trashed"}, {1420, "Not enough memory"}, {1421, "Invalid block"},
    {1422, "Bad environment"}, {1423, "Bad format"}, {1424, "Invalid access"}, {1425, "Invalid data"},
    {1427, "Invalid drive"}, {1428, "Current directory"}, {1429, "Not same device"},
    {1430, "No more files"}, {1431, "Write protect error"}, {1432, "Bad unit"}, {1433, "Not ready"},
    {1434, "Bad command"}, {1435, "CRC error"}, {1436, "Bad length"}, {1437, "Seek error"},
    {1438, "Not MS-DOS disk"}, {1439, "Sector not found"}, {1440, "Out of paper"},
    {1441, "Write fault"}, {1442, "Read fault"}, {1443, "General failure"},
    {1444, "Sharing violation"}, {1445, "Lock violation"}, {1446, "Wrong disk"},
    {1447, "File control block unavailable"}, {1448, "Sharing buffer exceeded"},
    {1462, "Not supported"}, {1463, "Remote not listed"}, {1464, "Duplicate name"},
    {1465, "Bad netpath"}, {1466, "Network busy"}, {1467, "Device does not exist"},
    {1468, "Too many commands"}, {1469, "Adaptor hardware error"}, {1470, "Bad network response"},
    {1471, "Unexpected network error"}, {1472, "Bad remote adaptor"}, {1473, "Print queue full"},
    {1474, "No spool space"}, {1475, "Print canceled"}, {1476, "Netname deleted"},
    {1477, "Network access denied"}, {1478, "Bad device type"}, {1479, "Bad network name"},
    {1480, "Too many names"}, {1481, "Too many sessions"}, {1482, "Sharing paused"},
    {1483, "Request not accepted"}, {1484, "Redirection paused"}, {1492, "File exists"},
    {1493, "Duplicate file control block"}, {1494, "Cannot make"}, {1495, "Interrupt 24 failure"},
    {1496, "Out of structures"}, {1497, "Already assigned"}, {1498, "Invalid password"},
    {1499, "Invalid parameter"}, {1500, "Net write fault"},
};
} // namespace

// The result points at a string literal, so the caller must neither free nor change it.
const char* FallbackText(int id)
{
    for (const Entry& e : kEntries)
        if (e.id == id)
            return e.text;
    // Null tells a missing id from a real text; "Unknown" is not substituted here.
    return nullptr;
}
