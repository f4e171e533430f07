/*
 * Builds JSON by appending to one string, with first_ as a stack holding a flag for each open
 * container. Each key and value passes through Separate, which decides whether a comma is due.
 * Calls must nest: Close pops the stack and so needs its matching Open.
 */
#include "json_text.h"

#include <cstdio>

namespace kwil::tools {

void JsonWriter::Separate()
{
    // Key has already dealt with the comma, so its value takes none: {"a":1,"b":2} gets its comma
    // from the second Key.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            text_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::Open(char c)
{
    Separate();
    text_ += c;
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::Close(char c)
{
    text_ += c;
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key)
{
    String(key);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(const std::string& value)
{
    Separate();
    text_ += '"';
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text_ += escape;
        } else {
            text_ += static_cast<char>(c);
        }
    }
    text_ += '"';
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value)
{
    Separate();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    Separate();
    text_ += value ? "true" : "false";
    return *this;
}

}  // namespace kwil::tools
