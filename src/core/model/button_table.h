// A two-way table between the values of a choice and the buttons that show
// them, so a dialog names each pairing once. Portable: no platform headers.
#pragma once

#include <cstddef>

namespace kwil::core {

template <class Value>
struct ButtonChoice {
    Value value;
    int id; // the button's control id
};

// The button of a value; 0 when the table has none for it.
template <class Value, std::size_t N>
constexpr int ButtonOf(const ButtonChoice<Value> (&table)[N], Value value)
{
    for (const ButtonChoice<Value>& c : table)
        if (c.value == value)
            return c.id;
    return 0;
}

// The value of a button; `otherwise` for a button outside the table.
template <class Value, std::size_t N>
constexpr Value ValueOf(const ButtonChoice<Value> (&table)[N], int id, Value otherwise)
{
    for (const ButtonChoice<Value>& c : table)
        if (c.id == id)
            return c.value;
    return otherwise;
}

} // namespace kwil::core
