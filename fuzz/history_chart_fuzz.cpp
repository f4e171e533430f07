// The history chart rules over any 112-byte settings record, both ways: the
// record's values read and written back (the client's last 60 bytes never
// touched), the boxes the dialog opens with, the radio groups and Include
// rule over any clicks, the divisions field as typed, and what OK stores.
#include <cstring>
#include <set>

#include "fuzz_bytes.h"
#include "settings/model/field_text.h"
#include "settings/model/history_chart.h"
#include "resources/dialogs/history_chart_ids.h"

namespace {

namespace chart = kwil::settings::chart;

bool InTemplate(int id)
{
    for (int i = 0; i < chart::kAllBoxCount; ++i)
        if (chart::kAllBoxes[i] == id)
            return true;
    return false;
}

bool SameValues(const chart::Values& a, const chart::Values& b)
{
    return a.flag == b.flag && a.code == b.code && a.content == b.content && a.divisions == b.divisions &&
           a.sortColumn == b.sortColumn && a.sortOrder == b.sortOrder && a.showValues == b.showValues &&
           a.reserved == b.reserved && a.columnsA == b.columnsA && a.columnsB == b.columnsB;
}

int CheckedIn(const std::set<int>& checked, int first, int last)
{
    int n = 0;
    for (int id = first; id <= last; ++id)
        n += static_cast<int>(checked.count(id));
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBytes in(data, size);
    unsigned char record[chart::kRecordSize];
    in.Fill(record, sizeof record);
    unsigned char original[chart::kRecordSize];
    std::memcpy(original, record, sizeof record);

    const chart::Values read = chart::ReadValues(record);
    chart::WriteValues(read, record);
    FUZZ_CHECK(std::memcmp(record, original, chart::kReserved2Offset) == 0);
    for (int i = chart::kReserved2Offset; i < chart::kClientOffset; ++i)
        FUZZ_CHECK(record[i] == 0);
    FUZZ_CHECK(std::memcmp(record + chart::kClientOffset, original + chart::kClientOffset, chart::kClientSize) == 0);
    FUZZ_CHECK(SameValues(chart::ReadValues(record), read));

    const chart::Opening o = chart::OpenWith(read);
    std::set<int> checked = o.checked;
    for (int id : checked)
        FUZZ_CHECK(InTemplate(id));
    FUZZ_CHECK(CheckedIn(checked, IDC_CHART_SORT_NAME, IDC_CHART_SORT_COUNT) <= 1);
    FUZZ_CHECK(CheckedIn(checked, IDC_CHART_ASCENDING, IDC_CHART_DESCENDING) >= 1);
    FUZZ_CHECK(o.rewriteContent == ((read.content & chart::kUnshown) != 0));
    FUZZ_CHECK(o.divisions == read.divisions);

    // The divisions field as it opens ("%d", at most three characters).
    char divisions[chart::kDivisionsChars + 1] = {};
    std::snprintf(divisions, sizeof divisions, "%d", static_cast<int>(o.divisions));
    chart::CorrectDivisionsText(divisions); // the field's change as it is set

    // Clicks as the procedure carries them out: a box of a radio group
    // checks it and clears the rest of its group; an Include click may
    // re-check the first Include box; a key typed into the divisions field.
    while (!in.Done()) {
        const std::uint8_t op = in.Byte();
        if (op & 1) {
            const std::size_t n = std::strlen(divisions);
            if (op & 2)
                std::memset(divisions, 0, sizeof divisions);
            else if (n < static_cast<std::size_t>(chart::kDivisionsChars))
                divisions[n] = static_cast<char>(in.Byte() | 1);
            char before[sizeof divisions];
            std::memcpy(before, divisions, sizeof divisions);
            const bool changed = chart::CorrectDivisionsText(divisions);
            FUZZ_CHECK(changed == (std::memcmp(before, divisions, sizeof divisions) != 0));
            const std::int32_t v = kwil::settings::LeadingValue(divisions, chart::kDivisionsChars);
            FUZZ_CHECK(v >= 0 && v <= 100);
            FUZZ_CHECK(!chart::CorrectDivisionsText(divisions));
            continue;
        }
        const int id = chart::kAllBoxes[(op >> 1) % chart::kAllBoxCount];
        int first = 0, last = 0;
        if (chart::RadioGroupOf(id, first, last)) {
            FUZZ_CHECK(first <= id && id <= last);
            for (int other = first; other <= last; ++other)
                checked.erase(other);
            checked.insert(id);
        } else if (checked.count(id)) {
            checked.erase(id);
        } else {
            checked.insert(id);
        }
        if (id >= IDC_CHART_LAG && id <= IDC_CHART_CPU) {
            const int recheck = chart::IncludeToRecheck(checked);
            FUZZ_CHECK(recheck == 0 || recheck == IDC_CHART_LAG);
            FUZZ_CHECK((recheck != 0) == (CheckedIn(checked, IDC_CHART_LAG, IDC_CHART_CPU) == 0));
            if (recheck)
                checked.insert(recheck);
        }
    }

    const chart::Values ok = chart::ConfirmWith(checked, divisions);
    FUZZ_CHECK(ok.content != 0 && (ok.columnsA & chart::kColumnsAlways));
    FUZZ_CHECK(ok.sortColumn >= IDC_CHART_SORT_NAME && ok.sortColumn <= IDC_CHART_SORT_COUNT);
    FUZZ_CHECK(ok.sortOrder == IDC_CHART_ASCENDING || ok.sortOrder == IDC_CHART_DESCENDING);
    FUZZ_CHECK(ok.divisions >= 0 && ok.divisions <= 100);
    chart::WriteValues(ok, record);
    FUZZ_CHECK(std::memcmp(record + chart::kClientOffset, original + chart::kClientOffset, chart::kClientSize) == 0);
    FUZZ_CHECK(SameValues(chart::ReadValues(record), ok));
    // Opened again with what OK stored: the same boxes for what it stores.
    const chart::Opening reopened = chart::OpenWith(ok);
    FUZZ_CHECK(!reopened.rewriteContent);
    for (int i = 0; i < chart::kBitBoxCount; ++i)
        FUZZ_CHECK(reopened.checked.count(chart::kBitBoxes[i].id) ==
                   (chart::kBitBoxes[i].field == chart::Field::Content ? ((ok.content & chart::kBitBoxes[i].bit) != 0)
                    : chart::kBitBoxes[i].field == chart::Field::ColumnsA
                        ? ((ok.columnsA & chart::kBitBoxes[i].bit) != 0)
                        : ((ok.columnsB & chart::kBitBoxes[i].bit) != 0)));
    FUZZ_CHECK(reopened.checked.count(static_cast<int>(ok.sortColumn)) == 1);
    return 0;
}
