// A small JSON writer for kwilfile's --json output: values in order, commas
// and escapes taken care of, bytes outside printable ASCII escaped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kwil::tools {

class JsonWriter {
public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    JsonWriter& Key(const std::string& key);
    JsonWriter& String(const std::string& value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Bool(bool value);
    const std::string& Text() const { return text_; }

private:
    JsonWriter& Open(char c);
    JsonWriter& Close(char c);
    void Separate();

    std::string text_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace kwil::tools
