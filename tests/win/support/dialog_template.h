// A dialog template of KWIL.DLL as stored in its resources: the dialog's
// frame and every control with its class, text and geometry, to check a
// template against what the dialog must show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TemplateItem {
    DWORD style;
    short x, y, cx, cy;
    int id;
    std::wstring cls; // a class name, or "#128" and on for the predefined ones
    std::wstring text;
};

struct DialogTemplateInfo {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring cls, caption, font;
    WORD points = 0;
    std::vector<TemplateItem> items;
};

// Reads template `name` from KWIL.DLL (a test failure when it is missing or
// extended).
DialogTemplateInfo LoadTemplate(const char* name);

// The kind of a standard control as a template script names it ("edit",
// "ltext", "rtext", "ctext", "push", "default push", "radio", "check",
// "group", "listbox"), or the class name of any other.
std::string Kind(const TemplateItem& item);

// Items of the template with this id (several for id -1).
std::vector<TemplateItem> ItemsWithId(const DialogTemplateInfo& t, int id);
// Narrow text of a template string (Latin-1 characters stay as they are).
std::string Narrow(const std::wstring& text);
