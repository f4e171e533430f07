/*
 * Walks a format once, left to right, and records the kind of each argument it reads. The pointer
 * passes flags, width, precision and size prefix in that fixed order, and the type letter then
 * decides what is appended.
 */
#include "core/model/template_args.h"

namespace kwil::core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class Width { Default, Short, Long };

} // namespace

int TemplateSlots(const char* format, TemplateSlot* slots, int max)
{
    if (!format || !slots || max <= 0)
        return 0;
    int count = 0;
    auto add = [&](TemplateSlot slot) {
        // Past max the scan goes on but slots are dropped, so the array is not overrun.
        if (count < max)
            slots[count++] = slot;
    };
    const char* p = format;
    while (*p) {
        if (*p++ != '%')
            continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        // Each flag is taken once, in this order: in "%0-5d" the '-' lands in the type switch, so
        // the placeholder reads nothing.
        if (*p == '-')
            ++p;
        if (*p == '#')
            ++p;
        if (*p == '0')
            ++p;
        while (IsDigit(*p))
            ++p;
        if (*p == '.') {
            ++p;
            while (IsDigit(*p))
                ++p;
        }
        Width width = Width::Default;
        bool wide64 = false;
        if (*p == 'h') {
            width = Width::Short;
            ++p;
        } else if (*p == 'l' || *p == 'w') {
            width = Width::Long;
            ++p;
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            wide64 = true;
            p += 3;
        }
        switch (*p) {
        case 'c':
        case 'C':
            add(TemplateSlot::Char);
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'p':
            add(TemplateSlot::Number);
            if (wide64)
                add(TemplateSlot::Number);
            break;
        case 's':
            add(width == Width::Long ? TemplateSlot::WideText : TemplateSlot::Text);
            break;
        case 'S':
            // Only h narrows S, while s is narrow unless l or w widens it.
            add(width == Width::Short ? TemplateSlot::Text : TemplateSlot::WideText);
            break;
        case '\0':
            return count; // a '%' at the end reads nothing
        default:
            break; // an unknown type is written as it stands and reads nothing
        }
        // The terminator has already returned, so this cannot step past the end.
        ++p;
    }
    return count;
}

} // namespace kwil::core
