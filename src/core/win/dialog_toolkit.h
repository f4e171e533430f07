// What every dialog of the library does the same way: running a template on
// a record and taking its result block, the block a dialog keeps as its user
// value, choice groups, fixed-width fields in controls, and files opened by
// bare name in the current directory.
#pragma once

#include <windows.h>

#include "core/model/button_table.h"
#include "core/win/core.h"

namespace kwil::core::win {

// ----- Running a template ---------------------------------------------------

// The library's template `name` (English name) in the current language, as a
// modal dialog; 0 when it cannot be created or the language is unknown.
INT_PTR RunDialog(const char* name, HWND parent, DLGPROC procedure, LPARAM init);

// Cancel in every dialog that has nothing to keep: the dialog ends with 0.
// TRUE, the command handled.
BOOL CancelDialog(HWND dialog);

// Takes the block a dialog ended with: copies its first `size` bytes to out
// and frees it. False when there is no block or it cannot be locked (the
// block is freed all the same, out untouched).
bool TakeBlock(HGLOBAL block, void* out, SIZE_T size);

// As TakeBlock for a block holding a text: copies it up to its terminator,
// at most outSize - 1 characters, always terminated. Returns the length, or
// -1 when there is no block or it cannot be locked (out untouched).
int TakeText(HGLOBAL block, char* out, SIZE_T outSize);

// A private copy of a caller's record in a zero-filled movable block of at
// least the record's size; the dialog edits it and the caller's record
// changes only through CopyBack. The block is freed on destruction, also
// when a dialog left it locked.
class PrivateCopy {
public:
    PrivateCopy(const void* record, SIZE_T size, SIZE_T blockSize = 0);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    HGLOBAL handle() const { return handle_; }
    LPARAM init() const { return reinterpret_cast<LPARAM>(handle_); }
    // Copies the first `size` bytes back; false when the block cannot be locked.
    bool CopyBack(void* record, SIZE_T size) const;

private:
    HGLOBAL handle_ = nullptr;
};

// The whole round of a settings dialog: copy in, run with the copy's handle,
// copy all `size` bytes back when the dialog ends nonzero. Returns the
// dialog's result; 0 without memory (the record unchanged).
INT_PTR RunOnPrivateCopy(const char* name, HWND parent, DLGPROC procedure, void* record, SIZE_T size,
                         SIZE_T blockSize = 0);

// ----- The dialog's block -----------------------------------------------------

// Keeps a block as the dialog's user value (DWLP_USER). The dialog does not
// own it: whoever made it frees it after the dialog.
void KeepDialogBlock(HWND dialog, HGLOBAL block);
HGLOBAL DialogBlockOf(HWND dialog);

// Locks the dialog's block (or a given one) for one handler; unlocks on
// destruction, never frees. False when there is none or it cannot be locked.
class BlockLock {
public:
    explicit BlockLock(HWND dialog) : BlockLock(DialogBlockOf(dialog)) {}
    explicit BlockLock(HGLOBAL block);
    ~BlockLock();
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    char* data() const { return data_; }
    template <class T>
    T* as() const { return reinterpret_cast<T*>(data_); }

private:
    HGLOBAL handle_;
    char* data_;
};

// ----- Choices ------------------------------------------------------------------

// Checks `id` and unchecks every other button from first to last: radio
// behaviour for a group of check boxes (and plain radio buttons alike).
void CheckOneOf(HWND dialog, int first, int last, int id);

// Checks the button of `value` alone among the table's buttons (none when
// the table has no button for it).
template <class Value, std::size_t N>
void ShowChoice(HWND dialog, const ButtonChoice<Value> (&table)[N], Value value)
{
    int checked = ButtonOf(table, value);
    for (const ButtonChoice<Value>& c : table)
        CheckDlgButton(dialog, c.id, c.id == checked ? BST_CHECKED : BST_UNCHECKED);
}

// The value of the first checked button in table order; `otherwise` when none is.
template <class Value, std::size_t N>
Value ReadChoice(HWND dialog, const ButtonChoice<Value> (&table)[N], Value otherwise)
{
    for (const ButtonChoice<Value>& c : table)
        if (IsDlgButtonChecked(dialog, c.id) == BST_CHECKED)
            return c.value;
    return otherwise;
}

// ----- Fixed-width fields in controls ------------------------------------------

// Replaces a field's text after a correction, the caret at its end, where
// the user is typing.
void SetTextCaretAtEnd(HWND dialog, int id, const char* text);
// Reads at most `width` characters of a control into out (width + 1 bytes,
// terminated). Returns the length.
int ReadField(HWND dialog, int id, char* out, int width);

// ----- Files by bare name ---------------------------------------------------------

// OpenFile, except that a bare name (no directory, no drive) is opened in
// the current directory only and never looked for along the search path
// (the program's folder, the system folders). Reading, writing and creating
// (OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE, the OF_SHARE_ modes) take a
// path as long as the platform takes (OpenFile's stops at 128 characters)
// and never open a read-only file for writing; other requests go to
// OpenFile. The record is filled either way (reason, full path as far as
// its field goes), for an error report. The handle works with _lread,
// _lwrite, _llseek and _lclose.
HFILE OpenFileHere(const char* name, OFSTRUCT* record, UINT style);

// The same for writing a file kept as it is when it exists and made new
// when it does not (`made` tells which): one open where OF_WRITE followed by
// OF_CREATE takes two. A read-only file is refused; the record is filled
// alike.
HFILE OpenOrMakeHere(const char* name, OFSTRUCT* record, bool* made);

} // namespace kwil::core::win
